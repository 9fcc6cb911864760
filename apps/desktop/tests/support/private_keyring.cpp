#include "support/private_keyring.hpp"

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <thread>

#include "support/child_process.hpp"

namespace mirevast::testing {

namespace {

using KeyringClock = std::chrono::steady_clock;
constexpr auto kComingUp = std::chrono::seconds(10);

std::filesystem::path make_root() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "mirevast-keyring-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("mkdtemp failed");
  }
  return pattern;
}

// A session bus that activates nothing: no service folder is named.
void write_bus_config(const std::filesystem::path& file, const std::filesystem::path& socket) {
  std::ofstream(file)
      << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
         " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
         "<busconfig><type>session</type><listen>unix:path="
      << socket.string()
      << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
         "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
         "<allow own=\"*\"/></policy></busconfig>\n";
}

void wait_until(const std::function<bool()>& ready, const char* what) {
  const auto until = KeyringClock::now() + kComingUp;
  while (!ready()) {
    if (KeyringClock::now() >= until) {
      throw std::runtime_error(std::string(what) + " did not come up");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void end(int& pid) {
  if (pid > 0) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
  }
}

}  // namespace

PrivateKeyring::PrivateKeyring() : root_(make_root()) {
  const auto socket = root_ / "bus";
  address_ = "unix:path=" + socket.string();
  write_bus_config(root_ / "bus.conf", socket);
  bus_pid_ = spawn_child({"dbus-daemon", "--config-file=" + (root_ / "bus.conf").string(),
                          "--nofork", "--nopidfile"},
                         current_environment(), {.quiet_stderr = true, .end_with_parent = true})
                 .pid;
  wait_until([&] { return std::filesystem::exists(socket); }, "the private bus");

  // An empty line as the password makes the "login" collection, unlocked, the default.
  std::ofstream(root_ / "password") << "\n";
  std::filesystem::create_directories(root_ / "run");
  std::filesystem::permissions(root_ / "run", std::filesystem::perms::owner_all);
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
  const std::string owned = "gdbus call --address '" + address_ +
                            "' --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
                            "--method org.freedesktop.DBus.NameHasOwner org.freedesktop.secrets";
  wait_until([&] { return shell_output(owned) == "(true,)\n"; }, "the keyring daemon");
}

PrivateKeyring::~PrivateKeyring() {
  end(daemon_pid_);
  end(bus_pid_);
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

void PrivateKeyring::serve(TempProfile& profile) const {
  profile.set_variable("DBUS_SESSION_BUS_ADDRESS", address_);
}

void PrivateKeyring::lock() const {
  const std::string locked = shell_output(
      "gdbus call --address '" + address_ +
      "' --dest org.freedesktop.secrets --object-path /org/freedesktop/secrets --method "
      "org.freedesktop.Secret.Service.Lock \"['/org/freedesktop/secrets/collection/login']\"");
  if (locked.find("collection/login") == std::string::npos) {
    throw std::runtime_error("the collection was not locked: " + locked);
  }
}

void PrivateKeyring::stop() {
  end(daemon_pid_);
}

}  // namespace mirevast::testing
