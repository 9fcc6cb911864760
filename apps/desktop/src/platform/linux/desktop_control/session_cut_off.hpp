#pragma once
// A released shell runs with the user's files and network, but cut off from what the session
// keeps for the program: no Unix-domain socket can be made (the D-Bus session and system buses,
// the keyring's control socket, the Secret Service behind the bus, agents and the display), no
// other process can be traced or read (ptrace, /proc/<pid>/mem, process_vm_readv, pidfd_getfd),
// no kernel keyring is reached, no io_uring can make a socket behind the filter's back, and no
// setuid program raises its rights (no_new_privs). An environment without the bus addresses
// alone would be no boundary: the bus's socket can be named by hand. The kernel enforces all
// of it in the child, between fork and exec, where only system calls are made.

#include <linux/filter.h>

#include <expected>
#include <string>
#include <vector>

namespace mirevast::platform {

// Prepared in the parent: the system-call filter, the Landlock ruleset (-1 where the kernel
// offers none) and the environment without the session's addresses.
struct SessionCutOff {
  std::vector<sock_filter> filter;
  int ruleset = -1;
  std::vector<std::string> environment;

  SessionCutOff() = default;
  SessionCutOff(SessionCutOff&& other) noexcept;
  SessionCutOff& operator=(SessionCutOff&&) = delete;
  ~SessionCutOff();
};

// The process environment without the variables that name the session's services.
std::vector<std::string> session_free_environment(char** environment);

SessionCutOff prepare_session_cut_off(char** environment);

// In the forked child only: returns false (and changes nothing more) when a step fails, and the
// child must then end without running anything.
bool enter_session_cut_off(const SessionCutOff& cut_off);

}  // namespace mirevast::platform
