// Starting the user's released programs: an executable with its arguments by posix_spawn, a
// desktop entry through GIO's launcher, never through a shell. A thread per started process
// collects its exit, so the action can ask whether it ended at once and no zombie stays.

#include <gio/gdesktopappinfo.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/linux/desktop_control/linux_desktop_control.hpp"

extern char** environ;

namespace mirevast::platform {

namespace {

// Shared by the thread that waits for the process and the callers that ask about it; the atomics
// are all that passes between them.
class ReapedProcess : public StartedProcess {
 public:
  explicit ReapedProcess(pid_t pid) : pid_(pid) {}
  int pid() const override { return pid_; }
  // Empty while the process runs. The flag is read before the code, the reverse of the order in
  // which they are written, so a caller never sees the initial 0 as an exit code.
  std::optional<int> exit_code() const override {
    if (!ended_.load()) {
      return std::nullopt;
    }
    return code_.load();
  }

  void collect() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // A normal exit keeps its code, and death by a signal gives 128 plus its number, as shells do:
    // exit 3 gives 3, SIGKILL (9) gives 137. The flag must be set after the code.
    code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    ended_ = true;
  }

 private:
  pid_t pid_;
  std::atomic<bool> ended_ = false;
  std::atomic<int> code_ = 0;
};

std::shared_ptr<StartedProcess> reap_in_background(pid_t pid) {
  auto process = std::make_shared<ReapedProcess>(pid);
  // The thread holds its own shared pointer, so the process is still collected when the caller
  // drops the result at once.
  std::thread([process] { process->collect(); }).detach();
  return process;
}

std::expected<std::shared_ptr<StartedProcess>, std::string> spawn_program(
    const std::string& program, const std::vector<std::string>& arguments) {
  // These pointers borrow from the caller's strings, which must stay unchanged until the spawn
  // returns. The list starts with the program itself and must end with null.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  // A child inherits the signal mask of the spawning thread; an empty one keeps signals blocked
  // here from staying blocked in the program.
  posix_spawnattr_setsigmask(&attributes, &none);
  // Its own session: the program outlives us and a signal to our group never reaches it.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSID);
  pid_t pid = -1;
  // The path is used as given, with no search through PATH. The error number is the return value,
  // not errno.
  const int failed =
      ::posix_spawn(&pid, program.c_str(), nullptr, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) {
    return std::unexpected(std::string(std::strerror(failed)));
  }
  return reap_in_background(pid);
}

std::string uri_of(const std::string& argument) {
  if (argument.find("://") != std::string::npos) {
    return argument;
  }
  gchar* uri = g_filename_to_uri(argument.c_str(), nullptr, nullptr);
  std::string text = uri == nullptr ? argument : uri;
  g_free(uri);
  return text;
}

// GIO calls this for each process it spawns, which may be several for one entry, as when its
// command takes a single file and several are given.
void remember_pid(GDesktopAppInfo*, GPid pid, gpointer data) {
  auto* started = static_cast<std::vector<pid_t>*>(data);
  started->push_back(pid);
}

std::expected<std::shared_ptr<StartedProcess>, std::string> launch_desktop_entry(
    const std::string& entry, const std::vector<std::string>& arguments) {
  GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(entry.c_str());
  if (info == nullptr) {
    return std::unexpected(std::string("kein gültiger Programmeintrag"));
  }
  std::vector<std::string> uris;
  GList* list = nullptr;
  for (const std::string& argument : arguments) {
    uris.push_back(uri_of(argument));
  }
  // A second loop, because the list points into the strings: taking pointers while the vector
  // still grows could leave them dangling.
  for (const std::string& uri : uris) {
    list = g_list_append(list, const_cast<char*>(uri.c_str()));
  }
  std::vector<pid_t> started;
  GError* error = nullptr;
  // G_SPAWN_DO_NOT_REAP_CHILD keeps the processes as our children to be waited for; without it
  // GLib would detach them and their exit codes could not be collected.
  const gboolean launched = g_desktop_app_info_launch_uris_as_manager(
      info, list, nullptr,
      static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD), nullptr, nullptr,
      remember_pid, &started, &error);
  // Frees the list's nodes only; the strings belong to the vector.
  g_list_free(list);
  g_object_unref(info);
  std::vector<std::shared_ptr<StartedProcess>> processes;
  // Comes before the check for failure, so that processes started before an error are collected
  // too.
  for (const pid_t pid : started) {
    processes.push_back(reap_in_background(pid));
  }
  // A launch that reported no process also counts as failed; with no error set, the fixed text is
  // returned.
  if (launched == FALSE || processes.empty()) {
    std::string text = error == nullptr ? "nicht gestartet" : error->message;
    g_clear_error(&error);
    return std::unexpected(std::move(text));
  }
  // The caller can ask only about the first process; the others are still collected by their
  // threads.
  return processes.front();
}

std::string file_name_of(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The first two arguments: the program, and the script an interpreter runs.
std::vector<std::string> leading_arguments(const std::filesystem::path& process) {
  // The kernel ends each argument with a zero byte. "/usr/bin/python3" and "/home/u/tool.py" give
  // "python3" and "tool.py". A process that has ended meanwhile gives an empty list.
  std::ifstream in(process / "cmdline", std::ios::binary);
  std::vector<std::string> arguments;
  std::string argument;
  while (arguments.size() < 2 && std::getline(in, argument, '\0')) {
    arguments.push_back(file_name_of(argument));
  }
  return arguments;
}

// The exe link may be unreadable for another user's process, and for a script it names the
// interpreter, so the leading arguments are compared as well. The name must match exactly, without
// a folder.
bool process_has_image(const std::filesystem::path& process, std::string_view name) {
  std::error_code error;
  const auto image = std::filesystem::read_symlink(process / "exe", error);
  if (!error && image.filename() == name) {
    return true;
  }
  for (const std::string& argument : leading_arguments(process)) {
    if (argument == name) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::expected<std::shared_ptr<StartedProcess>, std::string> LinuxDesktopControl::start_program(
    const std::string& program, const std::vector<std::string>& arguments) {
  if (program.ends_with(".desktop")) {
    return launch_desktop_entry(program, arguments);
  }
  return spawn_program(program, arguments);
}

bool LinuxDesktopControl::image_running(std::string_view file_name) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    const std::string name = entry.path().filename().string();
    // Only names made wholly of digits are processes; /proc also holds entries such as "meminfo"
    // and "self".
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
      continue;
    }
    if (process_has_image(entry.path(), file_name)) {
      return true;
    }
  }
  return false;
}

std::optional<std::string> LinuxDesktopControl::startup_wm_class(const std::string& desktop_entry) {
  GDesktopAppInfo* info = g_desktop_app_info_new_from_filename(desktop_entry.c_str());
  if (info == nullptr) {
    return std::nullopt;
  }
  std::optional<std::string> wm_class;
  // The name belongs to the entry's object, so it is copied before that is released. An entry
  // without this key gives an empty result, as an unreadable one does.
  if (const char* name = g_desktop_app_info_get_startup_wm_class(info)) {
    wm_class = name;
  }
  g_object_unref(info);
  return wm_class;
}

}  // namespace mirevast::platform
