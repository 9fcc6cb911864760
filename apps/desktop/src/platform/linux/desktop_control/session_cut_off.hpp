#pragma once
// A released shell runs with the network and the files its reach allows, but cut off from what
// the session keeps for the program: no Unix-domain socket can be made (the D-Bus session and
// system buses, the keyring's control socket, the Secret Service behind the bus, agents and the
// display), no other process can be traced or read (ptrace, /proc/<pid>/mem, process_vm_readv,
// pidfd_getfd; the program itself is made non-dumpable, and a shell of root's runs without
// capabilities, so that not even /proc/<pid>/environ of the program is open to it), no kernel
// keyring is reached, no io_uring can make a socket behind the filter's back, and no setuid
// program raises its rights (no_new_privs). Its files are held by Landlock (file_reach_rules.hpp):
// without Landlock there is no cut-off, and nothing runs; and it sees the reach's shown folder
// with only its shown entries (shown_folder.hpp): without that view nothing runs either. An
// environment without the bus addresses alone would be no boundary: the bus's socket can be named
// by hand. The kernel enforces all of it in the child, between fork and exec, where only system
// calls are made.

#include <linux/filter.h>

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "platform/desktop_control.hpp"
#include "platform/linux/desktop_control/shown_folder.hpp"

namespace mirevast::platform {

// Prepared in the parent: the system-call filter, the Landlock ruleset, the view of the shown
// folder and the environment without the session's addresses.
struct SessionCutOff {
  std::vector<sock_filter> filter;
  int ruleset = -1;
  std::optional<FolderView> view;
  std::vector<std::string> environment;

  SessionCutOff() = default;
  SessionCutOff(SessionCutOff&& other) noexcept;
  SessionCutOff& operator=(SessionCutOff&&) = delete;
  ~SessionCutOff();
};

// The process environment without the variables that name the session's services.
std::vector<std::string> session_free_environment(char** environment);

// Fails, with the reason in English, where the kernel offers no Landlock to hold the files, or
// where the reach shows a folder that cannot be laid out. The environment names the temporary
// folder in TMPDIR.
std::expected<SessionCutOff, ConfinedRunError> prepare_session_cut_off(
    char** environment, const FileReach& reach, const std::string& temporary_folder);

// In the forked child only: what failed (and nothing more is changed then), and the child must
// end without running anything; none when the child is cut off.
std::optional<ConfinedRunError::Kind> enter_session_cut_off(const SessionCutOff& cut_off);

}  // namespace mirevast::platform
