/*
 * Starts a D-Bus daemon and then a keyring daemon on it, both working out of one temporary folder
 * that holds the socket, configuration, password and keyrings. The bus address ties everything
 * together: the daemon, the served profiles and the free functions all reach the keyring through
 * it. Locking and state checks run gdbus in a shell, while unlocking uses GIO because its calls
 * must share a connection. The prompt methods instead watch and type into a window on the given X
 * display. Bus and daemon are ended separately, so the daemon can be stopped and started again
 * while the bus stays.
 */
#include "support/private_keyring.hpp"

#include <gio/gio.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

#include "support/child_process.hpp"
#include "support/screen_picture.hpp"
#include "support/x11_windows.hpp"

namespace mirevast::testing {

namespace {

using KeyringClock = std::chrono::steady_clock;
constexpr auto kComingUp = std::chrono::seconds(10);

std::filesystem::path make_root() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "mirevast-keyring-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so afterwards the pattern is the name of the new
  // folder, which only its owner can enter.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  return pattern;
}

constexpr const char* kPrompterClass = "Gcr-prompter";

// A session bus that activates nothing but, given a folder of services, the unlock prompt.
void write_bus_config(const std::filesystem::path& file, const std::filesystem::path& socket,
                      const std::optional<std::filesystem::path>& services) {
  std::ofstream(file)
      << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig><type>session</type><listen>unix:path="
      << socket.string() << "</listen><auth>EXTERNAL</auth>"
      << (services ? "<servicedir>" + services->string() + "</servicedir>" : std::string())
      << "<policy context=\"default\">"
         "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
         "<allow own=\"*\"/></policy></busconfig>\n";
}

// The desktop's unlock prompt, started by the bus when the keyring asks for it.
void write_prompter_service(const std::filesystem::path& folder, const std::string& display) {
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "org.gnome.keyring.SystemPrompter.service")
      << "[D-BUS Service]\nName=org.gnome.keyring.SystemPrompter\nExec=/usr/bin/env DISPLAY="
      << display << " NO_AT_BRIDGE=1 /usr/libexec/gcr-prompter\n";
}

// Tries the condition before looking at the clock, then every 20 milliseconds. The limit applies
// to each wait separately, so the bus and the daemon get ten seconds each.
void wait_until(const std::function<bool()>& ready, const char* what) {
  const auto until = KeyringClock::now() + kComingUp;
  while (!ready()) {
    if (KeyringClock::now() >= until) {
      throw std::runtime_error(std::string(what) + " did not come up");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Waiting after the signal reaps the child and ensures it is gone on return. The pid is then set
// to -1, so a second call does nothing, as when the destructor follows stop(). The guard matters
// because kill() with -1 would signal every process the user may signal.
void end(int& pid) {
  if (pid > 0) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
}

}  // namespace

PrivateKeyring::PrivateKeyring(std::optional<std::string> prompt_display)
    : root_(make_root()), prompt_display_(std::move(prompt_display)) {
  const auto socket = root_ / "bus";
  address_ = "unix:path=" + socket.string();
  std::optional<std::filesystem::path> services;
  // The service folder must be written before the bus starts with a configuration that names it.
  // Without a display there is no such folder, and the bus can start no prompt.
  if (prompt_display_) {
    services = root_ / "services";
    write_prompter_service(*services, *prompt_display_);
  }
  write_bus_config(root_ / "bus.conf", socket, services);
  // With --nofork the process started here remains the bus itself, so the stored pid is the one to
  // end later.
  bus_pid_ = spawn_child({"dbus-daemon", "--config-file=" + (root_ / "bus.conf").string(),
                          "--nofork", "--nopidfile"},
                         current_environment(), {.quiet_stderr = true, .end_with_parent = true})
                 .pid;
  // The daemon can connect only once the bus listens, and the socket file appearing is taken as
  // the sign of that.
  wait_until([&] { return std::filesystem::exists(socket); }, "the private bus");

  // The password makes the "login" collection, unlocked, the default; all the input is taken.
  std::ofstream(root_ / "password") << kPassword;
  std::filesystem::create_directories(root_ / "run");
  std::filesystem::permissions(root_ / "run", std::filesystem::perms::owner_all);
  start();
}

// Expects no daemon of this object to be running, since the stored pid is overwritten; stop()
// comes first when restarting.
void PrivateKeyring::start() {
  // The shell is there only to redirect the input, and exec replaces it, so the pid is the
  // daemon's own. The password file's path arrives as $0 and needs no quoting. The short
  // environment keeps the daemon off the session's own bus and keyrings.
  daemon_pid_ = spawn_child({"sh", "-c",
                             "exec gnome-keyring-daemon --foreground --unlock --components=secrets "
                             "< \"$0\" > /dev/null",
                             (root_ / "password").string()},
                            {"PATH=" + std::string(std::getenv("PATH")),
                             "DBUS_SESSION_BUS_ADDRESS=" + address_,
                             "XDG_DATA_HOME=" + (root_ / "keyrings").string(),
                             "XDG_RUNTIME_DIR=" + (root_ / "run").string()},
                            {.quiet_stderr = true, .end_with_parent = true})
                    .pid;
  // Asks the bus itself whether the secrets name has an owner, which works before the daemon is
  // there and starts nothing.
  const std::string owned = "gdbus call --address '" + address_ +
                            "' --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
                            "--method org.freedesktop.DBus.NameHasOwner org.freedesktop.secrets";
  wait_until([&] { return shell_output(owned) == "(true,)\n"; }, "the keyring daemon");
}

PrivateKeyring::~PrivateKeyring() {
  // The daemon ends before the bus it is connected to, and the folder goes last, when neither
  // process uses it. The error code keeps a failed removal from throwing out of the destructor.
  end(daemon_pid_);
  end(bus_pid_);
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void PrivateKeyring::serve(TempProfile& profile) const {
  profile.set_variable("DBUS_SESSION_BUS_ADDRESS", address_);
}

// Only this exact answer counts as locked. Any other output gives false, so false alone does not
// show that a keyring is running.
bool login_collection_locked(const std::string& address) {
  return shell_output("gdbus call --address '" + address +
                      "' --dest org.freedesktop.secrets --object-path "
                      "/org/freedesktop/secrets/collection/login --method "
                      "org.freedesktop.DBus.Properties.Get org.freedesktop.Secret.Collection "
                      "Locked") == "(<true>,)\n";
}

void lock_login_collection(const std::string& address) {
  const std::string locked = shell_output(
      "gdbus call --address '" + address +
      "' --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets --method "
      "org.freedesktop.Secret.Service.Lock \"['/org/freedesktop/secrets/collection/login']\"");
  // The reply lists the objects that were locked, so the collection's path must appear in it.
  if (locked.find("collection/login") == std::string::npos) {
    throw std::runtime_error("the collection was not locked: " + locked);
  }
}

// Through gnome-keyring's own interface for a password in hand, on one connection: a session of
// the Secret Service belongs to the connection that opened it.
void unlock_with_password(const std::string& address, std::string_view password) {
  GError* error = nullptr;
  GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
      address.c_str(),
      GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                           G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  // The message is built before the error that holds its text is cleared. This always throws, so
  // the code after each check can rely on the value it tested.
  const auto fail = [&](const char* step) {
    const std::string why = std::string(step) + ": " + (error ? error->message : "no answer");
    g_clear_error(&error);
    if (bus != nullptr) {
      g_object_unref(bus);
    }
    throw std::runtime_error(why);
  };
  if (bus == nullptr) {
    fail("connecting to the bus");
  }
  GVariant* opened = g_dbus_connection_call_sync(
      bus, "org.freedesktop.secrets", "/org/freedesktop/secrets", "org.freedesktop.Secret.Service",
      "OpenSession", g_variant_new("(sv)", "plain", g_variant_new_string("")),
      G_VARIANT_TYPE("(vo)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  if (opened == nullptr) {
    fail("opening a session");
  }
  GVariant* output = nullptr;
  const gchar* session = nullptr;
  // "v" hands over a reference to the output, which is released below. "&o" only borrows the
  // session path from the reply, so `opened` must live until the secret has been built.
  g_variant_get(opened, "(v&o)", &output, &session);
  // The four parts are the session, the parameters (empty, as a plain session needs none), the
  // password's bytes and their content type. The new value is floating and is taken over by the
  // call's arguments, so it is not released here.
  GVariant* secret = g_variant_new(
      "(o@ay@ays)", session, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
      g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, password.data(), password.size(), 1),
      "text/plain");
  GVariant* unlocked = g_dbus_connection_call_sync(
      bus, "org.freedesktop.secrets", "/org/freedesktop/secrets",
      "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface", "UnlockWithMasterPassword",
      g_variant_new("(o@(oayays))", "/org/freedesktop/secrets/collection/login", secret), nullptr,
      G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  // Released before the result is checked, so the failing path frees them too.
  g_variant_unref(output);
  g_variant_unref(opened);
  if (unlocked == nullptr) {
    fail("unlocking");
  }
  g_variant_unref(unlocked);
  g_dbus_connection_close_sync(bus, nullptr, nullptr);
  g_object_unref(bus);
  // A reply without an error is not taken as proof; the collection's own property decides.
  if (login_collection_locked(address)) {
    throw std::runtime_error("the collection stayed locked");
  }
}

bool PrivateKeyring::locked() const {
  return login_collection_locked(address_);
}

void PrivateKeyring::lock() const {
  lock_login_collection(address_);
}

void PrivateKeyring::unlock_elsewhere() const {
  unlock_with_password(address_, kPassword);
}

void PrivateKeyring::stop() {
  end(daemon_pid_);
}

// Without a display this returns false at once. Otherwise it looks at least once, even for 0
// seconds, and then every 50 milliseconds until the time is up.
bool PrivateKeyring::prompt_shown(int seconds) const {
  const auto until = KeyringClock::now() + std::chrono::seconds(seconds);
  while (!prompt_display_ || !window_area_of_class(*prompt_display_, kPrompterClass)) {
    if (!prompt_display_ || KeyringClock::now() >= until) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

// A prompt that never appeared also counts as gone, and so does a keyring without a display. To
// see one close, wait for prompt_shown first.
bool PrivateKeyring::prompt_gone(int seconds) const {
  const auto until = KeyringClock::now() + std::chrono::seconds(seconds);
  while (prompt_display_ && window_area_of_class(*prompt_display_, kPrompterClass)) {
    if (KeyringClock::now() >= until) {
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return true;
}

bool PrivateKeyring::answer_prompt(const std::string& text, const std::string& key) const {
  if (!prompt_shown(10)) {
    return false;
  }
  // No window manager gives the prompt the keyboard: it follows the pointer.
  const auto area = window_area_of_class(*prompt_display_, kPrompterClass);
  // The prompt may have closed since it was seen, so the fresh lookup can come back empty.
  if (!area) {
    return false;
  }
  move_pointer_to(*prompt_display_, area->centre_x(), area->centre_y());
  // Gives the keyboard focus time to follow the pointer before the keys are sent.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  type_keys(*prompt_display_, text, key);
  // True says that the keys were sent, not that the keyring accepted them; locked() or
  // prompt_gone() shows the outcome.
  return true;
}

bool PrivateKeyring::unlock_in_prompt() const {
  return answer_prompt(std::string(kPassword), "Return");
}

bool PrivateKeyring::decline_prompt() const {
  return answer_prompt("", "Escape");
}

}  // namespace mirevast::testing
