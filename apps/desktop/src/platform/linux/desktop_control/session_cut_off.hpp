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
// with only its shown entries (shown_folder.hpp): without that view nothing runs either. It is
// handed an environment of its own, an allow-list of the program's; that alone would be no
// boundary (the bus's socket can be named by hand), but no token the session exported reaches
// it. The kernel enforces all of it in the child, between fork and exec, where only system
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
// folder and the environment the run is handed.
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

// Of the process environment only the variables a run needs to work as the user set it up (the
// one list, with why each is on it, is in the source file), and TMPDIR naming the run's own
// temporary folder.
std::vector<std::string> handed_environment(char** environment,
                                            const std::string& temporary_folder);

// Fails, with the reason in English, where the kernel offers no Landlock to hold the files, or
// where the reach shows a folder that cannot be laid out.
std::expected<SessionCutOff, ConfinedRunError> prepare_session_cut_off(
    char** environment, const FileReach& reach, const std::string& temporary_folder);

// In the forked child only: what failed (and nothing more is changed then), and the child must
// end without running anything; none when the child is cut off.
std::optional<ConfinedRunError::Kind> enter_session_cut_off(const SessionCutOff& cut_off);

}  // namespace mirevast::platform
