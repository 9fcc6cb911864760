/*
 * Runs the real program in a window on a private Xvfb display and steers it through
 * WebKitWebDriver. The constructor starts the display, open_window starts the driver and asks it
 * for a session, and from then on scripts, input and bridge messages travel as HTTP calls to that
 * session. Profile, scope and display number go into the environment of the programs started,
 * which keeps parallel tests apart. The window's program is a child of the driver, not of the
 * test, so its end is watched through /proc and the session bus.
 */
#include "support/desktop_session.hpp"

#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <gio/gio.h>
#include <httplib.h>

#include "runtime/app_dirs.hpp"
#include "runtime/identity.hpp"
#include "shell/application_id.hpp"
#include "support/child_process.hpp"
#include "support/screen_picture.hpp"

namespace mirevast::testing {

namespace {

using namespace std::chrono_literals;

// Bounds for a loaded machine: the processes of a window test start and end slowly there.
constexpr auto kSettleLimit = 30s;
constexpr int kDriverAnswerSeconds = 120;
// Standard error goes nowhere: the window's libraries are chatty under Xvfb.
int spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  return spawn_child(argv, env, {.quiet_stderr = true}).pid;
}

// The guard matters because kill takes -1 as every process it may signal and 0 as the caller's own
// group; -1 is also what end_driver leaves behind. The wait has no limit and reaps the child, so
// the pid must belong to a child of this process.
void stop(int pid) {
  if (pid > 0) {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
}

// A port the kernel just handed out and took back; the driver binds it right after.
std::uint16_t free_port() {
  // The port in the zeroed address is 0, which lets the kernel choose one; getsockname then reads
  // the choice back.
  int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  bind(probe, reinterpret_cast<sockaddr*>(&address), size);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
  close(probe);
  return ntohs(address.sin_port);
}

bool on_path(const char* program) {
  std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// The fields of /proc/<pid>/stat after the program's name ("S 1234 …"); empty once it is gone.
std::string stat_fields(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // The name stands in parentheses and may itself hold blanks or parentheses, so the last one
  // counts. "4711 (a) b) S 12" gives "S 12": two characters are skipped, the parenthesis and the
  // blank.
  const std::size_t close = text.rfind(')');
  return close == std::string::npos || close + 2 >= text.size() ? "" : text.substr(close + 2);
}

int parent_of(int pid) {
  std::istringstream rest(stat_fields(pid));
  char state = 0;
  // Stays -1 when the process is gone, which ends the climb in descends_from.
  int parent = -1;
  rest >> state >> parent;
  return parent;
}

// Gone, or a zombie: the driver's program is reparented when the driver ends, and a container's
// first process may never reap it.
bool has_ended(int pid) {
  const std::string fields = stat_fields(pid);
  return fields.empty() || fields.front() == 'Z';
}

bool descends_from(int pid, int ancestor) {
  // Climbs from parent to parent until it meets the ancestor or reaches pid 1 or below. A process
  // counts as its own descendant.
  while (pid > 1 && pid != ancestor) {
    pid = parent_of(pid);
  }
  return pid == ancestor;
}

std::string program_of(int pid) {
  std::ifstream command("/proc/" + std::to_string(pid) + "/cmdline");
  std::string first;
  // The arguments are separated by null bytes, so reading up to the first gives the program alone.
  // It is empty for a process that has ended.
  std::getline(command, first, '\0');
  return first;
}

std::string random_scope() {
  // The pid separates test processes running at the same time, the random number the sessions
  // within one of them.
  std::random_device seed;
  return "window" + std::to_string(getpid()) + "x" + std::to_string(seed() % 100000000u);
}

}  // namespace

std::optional<std::string> desktop_unavailable() {
  if (!on_path("Xvfb") || !on_path("WebKitWebDriver")) {
    return "Xvfb or WebKitWebDriver is not installed";
  }
  if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
    return "no D-Bus session bus (run the tests through scripts/test)";
  }
  return std::nullopt;
}

DesktopSession::DesktopSession(const std::vector<std::string>& display_options)
    : scope_(random_scope()) {
  // Programs of parallel tests must not share files of the runtime folder (the tray's icon).
  std::filesystem::create_directories(runtime_dir());
  // A runtime folder has to be open to its owner alone, whatever the umask left on it.
  std::filesystem::permissions(runtime_dir(), std::filesystem::perms::owner_all);
  int fds[2];
  // A plain pipe without close-on-exec, because Xvfb must inherit the write end whose number it
  // gets on its command line.
  if (pipe(fds) != 0) {
    throw std::runtime_error("pipe failed");
  }
  std::vector<std::string> xvfb{"Xvfb",      "-displayfd", std::to_string(fds[1]),
                                "-screen",   "0",          "2000x1200x24",
                                "-nolisten", "tcp"};
  xvfb.insert(xvfb.end(), display_options.begin(), display_options.end());
  xvfb_pid_ = spawn(xvfb, current_environment());
  // With this copy closed, the read below ends when Xvfb dies without writing a number, instead of
  // waiting forever.
  close(fds[1]);
  // Xvfb writes the number it chose, then a newline, once it accepts clients.
  std::string number;
  char c = 0;
  while (read(fds[0], &c, 1) == 1 && c != '\n') {
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    throw std::runtime_error("Xvfb did not start");
  }
  display_ = ":" + number;
}

DesktopSession::~DesktopSession() {
  // The driver goes first, since the window still draws on the display that Xvfb provides.
  end_driver();
  stop(xvfb_pid_);
}

void DesktopSession::end_driver() {
  // Deleting the session asks the driver to close the window before the driver itself is stopped.
  // The answer is ignored, as the driver may be gone already. Clearing both fields makes a second
  // call harmless, such as the destructor's after close_window.
  if (!session_.empty()) {
    httplib::Client client("127.0.0.1", driver_port_);
    client.set_read_timeout(kDriverAnswerSeconds, 0);
    client.Delete("/session/" + session_);
    session_.clear();
  }
  stop(driver_pid_);
  driver_pid_ = -1;
}

bool DesktopSession::close_window() {
  // The program leaves the session bus before it has finished ending; a start in between would
  // find it still holding the profile.
  const std::vector<int> programs = descendants_running(profile_.program());
  end_driver();
  auto until = std::chrono::steady_clock::now() + kSettleLimit;
  while (instance_running() || !std::ranges::all_of(programs, has_ended)) {
    if (std::chrono::steady_clock::now() >= until) {
      return false;
    }
    std::this_thread::sleep_for(100ms);
  }
  return true;
}

bool DesktopSession::instance_running() const {
  // Without a bus the answer is no. The connection is shared and counted, so the reference taken
  // here is given back below.
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (bus == nullptr) {
    return false;
  }
  // The name depends on scope and profile, so programs of other sessions are not mistaken for this
  // one.
  std::string name = shell::application_id(scope_, runtime::profile_hash(profile_.data_dir()));
  GVariant* reply = g_dbus_connection_call_sync(
      bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
      g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, -1,
      nullptr, nullptr);
  gboolean owned = FALSE;
  if (reply != nullptr) {
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
  }
  g_object_unref(bus);
  return owned != FALSE;
}

std::string DesktopSession::credential_service() const {
  return std::string(runtime::kAppIdentifier) + "." + scope_;
}

std::vector<std::string> DesktopSession::environment() const {
  return environment_on(profile_);
}

std::vector<std::string> DesktopSession::environment_on(const TempProfile& profile) const {
  std::vector<std::string> env;
  // The session's scope is the only one: the program reads the first of two.
  for (const std::string& entry : profile.environment()) {
    // Inherited values are dropped so that the ones added below stand alone. WAYLAND_DISPLAY is
    // not set again, which leaves the program only the X display of this session.
    if (!entry.starts_with("DISPLAY=") && !entry.starts_with("WAYLAND_DISPLAY=") &&
        !entry.starts_with("XDG_CONFIG_HOME=") && !entry.starts_with("XDG_CACHE_HOME=") &&
        !entry.starts_with("XDG_RUNTIME_DIR=") &&
        !entry.starts_with("MIREVAST_CREDENTIAL_SCOPE=")) {
      env.push_back(entry);
    }
  }
  env.push_back("DISPLAY=" + display_);
  env.push_back("XDG_CONFIG_HOME=" + (profile_.root() / "config").string());
  env.push_back("XDG_CACHE_HOME=" + (profile_.root() / "cache").string());
  env.push_back("XDG_RUNTIME_DIR=" + runtime_dir().string());
  env.push_back("MIREVAST_CREDENTIAL_SCOPE=" + scope_);
  env.push_back("NO_AT_BRIDGE=1");
  // Added last and unfiltered. As the first of two entries wins, these can add names but not
  // replace one set above.
  env.insert(env.end(), extra_environment_.begin(), extra_environment_.end());
  return env;
}

Json DesktopSession::driver_call(const std::string& method, const std::string& path,
                                 const Json& body) {
  httplib::Client client("127.0.0.1", driver_port_);
  client.set_read_timeout(kDriverAnswerSeconds, 0);
  auto result =
      method == "GET" ? client.Get(path) : client.Post(path, body.dump(), "application/json");
  if (!result) {
    throw std::runtime_error("no answer from the driver for " + path);
  }
  // Parsing does not throw here, so an error answer that is not JSON still reaches the exception
  // below as raw text. wait_for searches that text for the driver's error code.
  Json answer = Json::parse(result->body, nullptr, false);
  if (result->status != 200) {
    throw std::runtime_error("driver: " + result->body);
  }
  return answer.value("value", Json());
}

void DesktopSession::open_window(const std::vector<std::string>& args) {
  // Kept for reopen_window, which starts the program again with the same arguments.
  window_args_ = args;
  driver_port_ = free_port();
  // The program's standard error comes through the driver: the log of its window.
  const std::string log = window_log().string();
  // The log is opened for appending, so a reopened window continues it and the crash count goes on
  // from its earlier value.
  driver_pid_ = spawn_child({"WebKitWebDriver", "--port=" + std::to_string(driver_port_)},
                            environment(), {.stderr_file = log.c_str()})
                    .pid;
  Json arguments = Json::array({"--automation"});
  for (const std::string& arg : args) {
    arguments.push_back(arg);
  }
  Json capabilities = {
      {"capabilities",
       {{"alwaysMatch",
         {{"webkitgtk:browserOptions", {{"binary", MIREVAST_BINARY}, {"args", arguments}}}}}}}};
  auto until = std::chrono::steady_clock::now() + kSettleLimit;
  // The status request only finds out whether the driver is listening yet, with a pause between
  // tries. Once it answers, the session is requested, and a refusal leaves the loop as an
  // exception. An earlier session must have been ended, or the loop would not run at all.
  while (session_.empty() && std::chrono::steady_clock::now() < until) {
    httplib::Client client("127.0.0.1", driver_port_);
    client.set_connection_timeout(1, 0);
    if (!client.Get("/status")) {
      std::this_thread::sleep_for(100ms);
      continue;
    }
    session_ = driver_call("POST", "/session", capabilities).at("sessionId").get<std::string>();
  }
  if (session_.empty() || !wait_for("return location.origin + '|' + document.readyState",
                                    "mirevast-app://localhost|complete")) {
    throw std::runtime_error("the window did not show the front end");
  }
}

// The driver runs the text as the body of a function, so a script needs a return to hand back a
// value.
Json DesktopSession::execute(const std::string& script) {
  return driver_call("POST", "/session/" + session_ + "/execute/sync",
                     {{"script", script}, {"args", Json::array()}});
}

// The script answers by calling the function passed as its last argument; the driver holds the
// call open until then.
Json DesktopSession::execute_async(const std::string& script) {
  return driver_call("POST", "/session/" + session_ + "/execute/async",
                     {{"script", script}, {"args", Json::array()}});
}

// The message is dumped twice: once into JSON text, then into a quoted script literal, so
// {"cmd":"x"} arrives as the string "{\"cmd\":\"x\"}". A rejected promise also calls done, with
// its error as text, so the call does not run into the driver's time limit.
Json DesktopSession::bridge(const Json& message) {
  return execute_async(
      "const done = arguments[arguments.length - 1];"
      "window.webkit.messageHandlers.mirevast.postMessage(" +
      Json(message.dump()).dump() + ").then(done, e => done(String(e)));");
}

void DesktopSession::set_window_rect(int width, int height) {
  driver_call("POST", "/session/" + session_ + "/window/rect",
              {{"width", width}, {"height", height}, {"x", 0}, {"y", 0}});
}

bool DesktopSession::resize_page(int width, int height) {
  set_window_rect(width, height);
  // The page learns of its new size some time after the driver has answered. Measuring at once
  // could still see the old layout.
  return wait_for("return [innerWidth, innerHeight]", Json::array({width, height}));
}

std::vector<int> DesktopSession::descendants_running(const std::string& program) const {
  std::vector<int> found;
  DIR* processes = ::opendir("/proc");
  for (dirent* entry = ::readdir(processes); entry != nullptr; entry = ::readdir(processes)) {
    // Entries that are not processes, such as "self", become 0 and are passed over. A process that
    // ends during the walk has no program name left and drops out the same way.
    const int pid = std::atoi(entry->d_name);
    if (pid > 0 && program_of(pid).ends_with(program) && descends_from(pid, driver_pid_)) {
      found.push_back(pid);
    }
  }
  ::closedir(processes);
  return found;
}

void DesktopSession::type_into(const std::string& css_selector, const std::string& text) {
  const std::string element_path = "/session/" + session_ + "/element";
  Json found =
      driver_call("POST", element_path, {{"using", "css selector"}, {"value", css_selector}});
  // The driver answers with an object of one entry whose key is a fixed identifier, so the value
  // is taken without naming the key.
  const std::string element = found.begin().value().get<std::string>();
  driver_call("POST", element_path + "/" + element + "/value", {{"text", text}});
}

int DesktopSession::web_process_crashes() const {
  std::ifstream log(window_log());
  // A log that does not exist yet counts as no crashes.
  int crashes = 0;
  for (std::string line; std::getline(log, line);) {
    crashes += line.starts_with("Web process ended") ? 1 : 0;
  }
  return crashes;
}

// The driven program is not the test's child: it is ended by its pid and awaited on the bus.
void DesktopSession::reopen_window() {
  const std::vector<int> programs = descendants_running(profile_.program());
  end_driver();
  // Ending the driver may leave the program running, and a new start would then meet the old
  // instance. The pids were therefore gathered while the driver still lived.
  for (const int pid : programs) {
    kill(pid, SIGTERM);
  }
  auto until = std::chrono::steady_clock::now() + kSettleLimit;
  while (instance_running() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(100ms);
  }
  open_window(window_args_);
}

void DesktopSession::run_through_a_crash(const std::function<void()>& restore,
                                         const std::function<void()>& step) {
  // The log keeps earlier crashes, so only a rise above this count belongs to the step.
  const int before = web_process_crashes();
  try {
    step();
    return;
  } catch (const std::runtime_error&) {
    // The driver may tell of the ended session before the program logs the crash.
    auto until = std::chrono::steady_clock::now() + 5s;
    while (web_process_crashes() == before && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(100ms);
    }
    // No new crash was logged, so the error is the step's own and goes on to the caller.
    if (web_process_crashes() == before) {
      throw;
    }
  }
  std::fprintf(stderr, "the window's web process crashed; the step runs again in a new window\n");
  reopen_window();
  // A new window has lost the page's state, so restore must rebuild what the step relies on. The
  // step may have run partly before and must bear repeating. Its second run is not guarded:
  // another crash reaches the caller.
  restore();
  step();
}

bool DesktopSession::wait_for(const std::string& script, const Json& expected,
                              std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < until) {
    try {
      // The result must equal the expected JSON exactly. Other driver errors count as not yet and
      // are tried again until the limit.
      if (execute(script) == expected) {
        return true;
      }
    } catch (const std::runtime_error& error) {
      // The page may be between documents; a session that ended does not come back.
      if (std::string_view(error.what()).find("invalid session id") != std::string_view::npos) {
        // Passing this on at once lets run_through_a_crash react without first waiting out the
        // limit.
        throw;
      }
    }
    std::this_thread::sleep_for(100ms);
  }
  return false;
}

void DesktopSession::save_screenshot(const std::filesystem::path& file) {
  // When no window can be pictured, no file is written and no error raised.
  if (auto picture = ScreenPicture::of_main_window(display_)) {
    picture->save_png(file);
  }
}

int DesktopSession::spawn_program(const std::vector<std::string>& args) {
  return spawn_program_on(profile_, args);
}

int DesktopSession::spawn_program_on(const TempProfile& other,
                                     const std::vector<std::string>& args) {
  std::vector<std::string> argv{MIREVAST_BINARY};
  argv.insert(argv.end(), args.begin(), args.end());
  return spawn(argv, environment_on(other));
}

int DesktopSession::run_program(const std::vector<std::string>& args) {
  int pid = spawn_program(args);
  const auto until = std::chrono::steady_clock::now() + kSettleLimit;
  int status = 0;
  // With WNOHANG the call returns 0 while the program runs; once it returns the pid, the child is
  // reaped and must not be awaited again.
  while (waitpid(pid, &status, WNOHANG) != pid) {
    if (std::chrono::steady_clock::now() >= until) {
      stop(pid);  // a program that did not end is a failure, not a hung test
      return -1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // As in a shell, an exit code comes back unchanged and a signal is added to 128: exit 3 gives 3,
  // signal 11 gives 139.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool pass_first_start(DesktopSession& session, const std::string& hash) {
  const Json identity = session.bridge({{"cmd", "get_ai_identity"}, {"args", Json::object()}});
  if (identity.value("ok", false) != true) {
    return false;
  }
  // The stored identity is the base and only the setup fields are replaced, so its other fields
  // are saved back as they were.
  Json complete = identity["value"];
  complete.update({{"userGender", "female"},
                   {"assistantName", "Mira"},
                   {"voiceId", "female_1"},
                   {"setupCompleted", true}});
  const Json saved =
      session.bridge({{"cmd", "save_ai_identity"}, {"args", {{"identity", complete}}}});
  if (saved.value("ok", false) != true) {
    return false;
  }
  // The marks go into storage before the reload, because the page starts afresh and finds them
  // there. Changing the hash alone would not load the document again. True is returned once the
  // reload is under way, so the caller still has to wait for the page.
  session.execute(
      "sessionStorage.setItem('mirevast_welcome_shown', '1');"
      "localStorage.setItem('mirevast.onboarding-done', '1');"
      "for (const accent of ['commerce', 'trading', 'networking', 'payouts', 'banking'])"
      "  sessionStorage.setItem('mirevast.module-entry-seen.' + accent, '1');"
      "location.hash = " +
      Json(hash).dump() + "; location.reload(); return null");
  return true;
}

std::string page_probe(const std::string& name) {
  // The file must begin with its expression: a line break right after "return" would end the
  // statement and yield nothing. A file that cannot be read leaves a bare return.
  std::ifstream file(std::filesystem::path(MIREVAST_TEST_SOURCE_DIR) / "../ui/e2e/probes" / name);
  return "return " + std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace mirevast::testing
