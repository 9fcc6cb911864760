/*
 * Builds a private desktop for a window test: an X server, a session bus and, if asked for, a
 * window manager. The constructor starts them in that order, since the manager needs the display,
 * and waits for each to be reachable before it goes on. It points DISPLAY and the bus address of
 * the test's own process at them, so programs started later find this desktop. The destructor
 * stops the children and puts both variables back.
 */
#include "support/x_desktop.hpp"

#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "support/child_process.hpp"

namespace mirevast::testing {

namespace {

// Focus follows new windows; nothing else is configured.
constexpr const char* kOpenboxConfig = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
</openbox_config>
)";

bool program_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path == nullptr ? "" : path;
  std::size_t start = 0;
  while (start <= folders.size()) {
    // With "/usr/bin:/bin" the first round ends at the colon, position 8, and the second at the
    // text's length, 13. start then becomes 14 and the loop ends. Without the minimum, the last
    // folder would end at npos.
    const std::size_t end = std::min(folders.find(':', start), folders.size());
    if (::access((folders.substr(start, end - start) + "/" + name).c_str(), X_OK) == 0) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

void stop_child(int pid) {
  // Zero and negative numbers mean process groups to kill and waitpid, so a child that was not
  // started has to be skipped here.
  if (pid > 0) {
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
  }
}

bool window_manager_runs(const std::string& display) {
  Display* x = XOpenDisplay(display.c_str());
  if (x == nullptr) {
    return false;
  }
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // A window manager that follows the EWMH standard sets this property on the root window. One
  // item is asked for, and the property is left in place.
  XGetWindowProperty(x, DefaultRootWindow(x), XInternAtom(x, "_NET_SUPPORTING_WM_CHECK", False), 0,
                     1, False, AnyPropertyType, &type, &format, &count, &after, &data);
  const bool found = data != nullptr && count == 1;
  if (data != nullptr) {
    XFree(data);
  }
  XCloseDisplay(x);
  return found;
}

// What the child writes on the descriptor up to its first newline.
std::string line_written_to(int fd) {
  // An end of file also ends the line, so a child that exits without writing gives an empty
  // string.
  std::string line;
  char c = 0;
  while (::read(fd, &c, 1) == 1 && c != '\n') {
    line += c;
  }
  ::close(fd);
  return line;
}

// Keeps an unset variable apart from an empty one, so that restore_variable() can remove it again
// instead of setting it to nothing.
std::optional<std::string> saved_variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::nullopt : std::optional<std::string>(value);
}

void restore_variable(const char* name, const std::optional<std::string>& value) {
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

}  // namespace

std::optional<std::string> x_desktop_unavailable() {
  if (!program_on_path("Xvfb") || !program_on_path("openbox") || !program_on_path("dbus-daemon")) {
    return "Xvfb, openbox or dbus-daemon is not installed";
  }
  return std::nullopt;
}

XDesktop::XDesktop(WindowManager manager) {
  int fds[2];
  if (::pipe(fds) != 0) {
    throw std::runtime_error("pipe failed");
  }
  // With -displayfd the server picks a free display number itself and writes it to the pipe once
  // it is ready, so desktops of parallel tests do not collide.
  xvfb_pid_ = spawn_child({"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                           "1280x800x24", "-nolisten", "tcp"},
                          current_environment(), {.quiet_stderr = true, .end_with_parent = true})
                  .pid;
  ::close(fds[1]);
  // The parent's write end is closed by now. Were it open, a server that ended early would leave
  // this read waiting forever.
  const std::string number = line_written_to(fds[0]);
  if (number.empty()) {
    throw std::runtime_error("Xvfb did not start");
  }
  // A reported "99" becomes ":99". The old value is saved before the new one overwrites it.
  display_ = ":" + number;
  previous_display_ = saved_variable("DISPLAY");
  ::setenv("DISPLAY", display_.c_str(), 1);
  const auto runtime = folder_.root() / "runtime";
  std::filesystem::create_directories(runtime);
  // The XDG rules ask for a runtime folder that only its owner can enter.
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
  // The services the session starts reach it by the address their environment names; the test's
  // own data folders (its desktop entries) stay out of theirs.
  const std::string bus = "unix:path=" + (runtime / "bus").string();
  // The inherited entries are dropped before new ones are added, so that each of the three names
  // appears once.
  std::vector<std::string> environment;
  for (std::string& entry : current_environment()) {
    if (!entry.starts_with("DBUS_SESSION_BUS_ADDRESS=") && !entry.starts_with("XDG_RUNTIME_DIR=") &&
        !entry.starts_with("XDG_DATA_DIRS=")) {
      environment.push_back(std::move(entry));
    }
  }
  // The accessibility bus's launcher ends at once without the system's settings schemas.
  environment.push_back("XDG_DATA_DIRS=/usr/local/share:/usr/share");
  environment.push_back("XDG_RUNTIME_DIR=" + runtime.string());
  environment.push_back("DBUS_SESSION_BUS_ADDRESS=" + bus);
  // --nofork keeps the daemon in the process started here, so the pid is the one the destructor
  // has to stop.
  bus_pid_ = spawn_child({"dbus-daemon", "--session", "--nofork", "--address=" + bus}, environment,
                         {.quiet_stderr = true, .end_with_parent = true})
                 .pid;
  // Waits for the socket to appear, with at most 100 pauses of 20 ms, 2 seconds in all, and then
  // goes on either way.
  for (int i = 0; i < 100 && !std::filesystem::exists(runtime / "bus"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  previous_bus_ = saved_variable("DBUS_SESSION_BUS_ADDRESS");
  ::setenv("DBUS_SESSION_BUS_ADDRESS", bus.c_str(), 1);
  if (manager == WindowManager::openbox) {
    const auto config = folder_.root() / "rc.xml";
    std::ofstream(config) << kOpenboxConfig;
    manager_pid_ =
        spawn_child({"openbox", "--sm-disable", "--config-file", config.string()},
                    current_environment(), {.quiet_stderr = true, .end_with_parent = true})
            .pid;
    // The process exists before it manages windows, so the root window is asked instead. The
    // pauses add up to 5 seconds at most.
    for (int i = 0; i < 100 && !window_manager_runs(display_); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
}

XDesktop::~XDesktop() {
  // The X server goes last, since the manager is its client. Each stop waits for the process to
  // end before the next begins.
  stop_child(manager_pid_);
  stop_child(bus_pid_);  // the accessibility bus ends with the session
  stop_child(xvfb_pid_);
  restore_variable("DISPLAY", previous_display_);
  restore_variable("DBUS_SESSION_BUS_ADDRESS", previous_bus_);
}

void XDesktop::save_screenshot(const std::filesystem::path& file) const {
  std::filesystem::create_directories(file.parent_path());
  const std::string command =
      "xwd -root -silent -display " + display_ + " > '" + file.string() + "'";
  // The shell creates the file before xwd runs, so a failed dump would leave an empty or partial
  // one; it is removed, and a missing file means no screenshot.
  if (std::system(command.c_str()) != 0) {
    std::filesystem::remove(file);
  }
}

}  // namespace mirevast::testing
