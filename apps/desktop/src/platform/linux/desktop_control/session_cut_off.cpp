#include "platform/linux/desktop_control/session_cut_off.hpp"

#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/linux/desktop_control/file_reach_rules.hpp"

namespace mirevast::platform {

namespace {

// The Landlock ruleset attributes as the kernel reads them (ABI 6): filesystem rights handled,
// network rights handled, scopes.
struct RulesetAttributes {
  std::uint64_t handled_access_fs = 0;
  std::uint64_t handled_access_net = 0;
  std::uint64_t scoped = 0;
};
constexpr std::uint64_t kScopeAbstractUnixSocket = 1ULL << 0;
constexpr unsigned kRulesetVersion = 1U << 0;
constexpr int kFirstTruncatingAbi = 3;
constexpr int kFirstScopedAbi = 6;

// The variables of the program's environment a run is handed; no other reaches it. The session
// hands the program its bus, keyring, agents and display, and often tokens that the user's start
// files export; and a shell or a tool acts on variables it reads at its start (BASH_ENV runs a
// file, LD_PRELOAD loads one).
constexpr auto kHandedVariables = std::to_array<std::string_view>({
    "PATH",               // where the shell finds programs
    "HOME",               // the home folder, where the run starts and "~" leads
    "USER",               // the user's name, as tools print it and look it up
    "LOGNAME",            // the same, under its older name
    "SHELL",              // the user's login shell, for programs that start one
    "LANG",               // the language of messages and the character set of the output
    "LANGUAGE",           // the languages of messages in the order the user prefers them
    "LC_ALL",             // the language settings below, all at once
    "LC_CTYPE",           // the character set, and what counts as a letter
    "LC_NUMERIC",         // how numbers are written
    "LC_TIME",            // how dates and times are written
    "LC_COLLATE",         // the order in which text is sorted
    "LC_MONETARY",        // how amounts of money are written
    "LC_MESSAGES",        // the language of messages
    "LC_PAPER",           // the paper size
    "LC_NAME",            // how names of persons are written
    "LC_ADDRESS",         // how addresses are written
    "LC_TELEPHONE",       // how telephone numbers are written
    "LC_MEASUREMENT",     // metric or imperial units
    "LC_IDENTIFICATION",  // what the language settings are named
    "TZ",                 // the time zone
    "TERM",               // the kind of terminal, for programs that ask for one
    "XDG_CONFIG_HOME",    // where the user's programs keep their settings
    "XDG_DATA_HOME",      // where they keep their data
    "XDG_STATE_HOME",     // where they keep their state
    "XDG_CACHE_HOME",     // where they keep their caches
});

// System calls that reach another process, the kernel keyrings or a ring that makes sockets
// past the filter.
constexpr std::array<int, 12> kRefusedCalls = {
    __NR_ptrace,
    __NR_process_vm_readv,
    __NR_process_vm_writev,
    __NR_pidfd_getfd,
    __NR_io_uring_setup,
    __NR_io_uring_enter,
    __NR_io_uring_register,
    __NR_keyctl,
    __NR_add_key,
    __NR_request_key,
    __NR_bpf,
    __NR_kcmp,
};

constexpr std::uint32_t errno_return(int error) {
  return SECCOMP_RET_ERRNO | (static_cast<std::uint32_t>(error) & SECCOMP_RET_DATA);
}

// Before Landlock 3 a file's length is not among the rights it holds: cutting a file by its path
// is refused outright (a file opened for writing may still be cut).
std::vector<sock_filter> cut_off_filter(bool refuse_path_truncation) {
  constexpr auto kArch = static_cast<std::uint32_t>(offsetof(seccomp_data, arch));
  constexpr auto kNumber = static_cast<std::uint32_t>(offsetof(seccomp_data, nr));
  // The low word of the first argument, on this little-endian machine.
  constexpr auto kFirstArgument = static_cast<std::uint32_t>(offsetof(seccomp_data, args));
  std::vector<sock_filter> filter = {
      // Another ABI's numbers mean other calls: all of them refused.
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kArch),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AUDIT_ARCH_X86_64, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, errno_return(EPERM)),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kNumber),
      BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000U, 0, 1),  // the x32 calls
      BPF_STMT(BPF_RET | BPF_K, errno_return(EPERM)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_socket, 0, 4),
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kFirstArgument),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_UNIX, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, errno_return(EACCES)),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  std::vector<int> refused(kRefusedCalls.begin(), kRefusedCalls.end());
  if (refuse_path_truncation) {
    refused.push_back(__NR_truncate);
  }
  for (const int call : refused) {
    filter.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<std::uint32_t>(call), 0, 1));
    filter.push_back(BPF_STMT(BPF_RET | BPF_K, errno_return(EPERM)));
  }
  filter.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  return filter;
}

int landlock_abi() {
  return static_cast<int>(::syscall(SYS_landlock_create_ruleset, nullptr, 0, kRulesetVersion));
}

// A domain of its own keeps the shell from tracing or reading any process outside it, and holds
// it to its reach of files; making socket files is never granted.
int landlock_ruleset(int abi, const FileReach& reach) {
  RulesetAttributes attributes;
  attributes.handled_access_fs = handled_file_access(abi);
  if (abi >= kFirstScopedAbi) {
    attributes.scoped = kScopeAbstractUnixSocket;
  }
  const std::size_t size =
      abi >= kFirstScopedAbi ? sizeof attributes : sizeof attributes.handled_access_fs;
  const int ruleset =
      static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attributes, size, 0));
  if (ruleset >= 0) {
    add_file_reach_rules(ruleset, reach, abi);
  }
  return ruleset;
}

// A shell started by root would pass every check of another process by its capabilities alone,
// and regain them on the next exec of any program: the bounding set goes first, then every set.
bool drop_capabilities() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> held{};
  if (::syscall(SYS_capget, &header, held.data()) != 0) {
    return false;
  }
  bool any = false;
  for (const auto& word : held) {
    any = any || word.permitted != 0 || word.effective != 0 || word.inheritable != 0;
  }
  if (::prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL) {
    return false;
  }
  if (!any) {
    return true;
  }
  for (int capability = 0; ::prctl(PR_CAPBSET_READ, capability, 0, 0, 0) >= 0; ++capability) {
    if (::prctl(PR_CAPBSET_DROP, capability, 0, 0, 0) != 0) {
      return false;
    }
  }
  const std::array<__user_cap_data_struct, _LINUX_CAPABILITY_U32S_3> none{};
  return ::syscall(SYS_capset, &header, none.data()) == 0;
}

}  // namespace

SessionCutOff::SessionCutOff(SessionCutOff&& other) noexcept
    : filter(std::move(other.filter)),
      ruleset(std::exchange(other.ruleset, -1)),
      view(std::move(other.view)),
      environment(std::move(other.environment)) {}

SessionCutOff::~SessionCutOff() {
  if (ruleset >= 0) {
    ::close(ruleset);
  }
}

std::vector<std::string> handed_environment(char** environment,
                                            const std::string& temporary_folder) {
  std::vector<std::string> handed;
  for (char** entry = environment; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view variable(*entry);
    const std::string_view name = variable.substr(0, variable.find('='));
    if (name.size() < variable.size() &&
        std::ranges::find(kHandedVariables, name) != kHandedVariables.end()) {
      handed.emplace_back(variable);
    }
  }
  handed.push_back("TMPDIR=" + temporary_folder);  // the run's own temporary folder
  return handed;
}

std::expected<SessionCutOff, ConfinedRunError> prepare_session_cut_off(
    char** environment, const FileReach& reach, const std::string& temporary_folder) {
  const auto refused = [](ConfinedRunError::Kind kind, const char* why) {
    return std::unexpected(ConfinedRunError{.kind = kind, .detail = why});
  };
  const int abi = landlock_abi();
  if (abi < 1) {
    return refused(ConfinedRunError::Kind::unconfined, "the kernel offers no Landlock");
  }
  // A process of the same user may read a dumpable program's environment, memory and open
  // files through /proc whatever filter it runs under; the program keeps secrets in all three.
  ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
  SessionCutOff cut_off;
  if (reach.shown) {
    cut_off.view = plan_folder_view(reach, temporary_folder);
    if (!cut_off.view) {
      return refused(ConfinedRunError::Kind::unshown, "the shown folder cannot be laid out");
    }
  }
  cut_off.ruleset = landlock_ruleset(abi, reach);
  if (cut_off.ruleset < 0) {
    return refused(ConfinedRunError::Kind::unconfined, "the Landlock ruleset was refused");
  }
  cut_off.filter = cut_off_filter(abi < kFirstTruncatingAbi);
  cut_off.environment = handed_environment(environment, temporary_folder);
  return cut_off;
}

std::optional<ConfinedRunError::Kind> enter_session_cut_off(const SessionCutOff& cut_off) {
  if (cut_off.view && !enter_folder_view(*cut_off.view, cut_off.ruleset)) {
    return ConfinedRunError::Kind::unshown;
  }
  if (!drop_capabilities() || ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
    return ConfinedRunError::Kind::unconfined;
  }
  if (::syscall(SYS_landlock_restrict_self, cut_off.ruleset, 0) != 0) {
    return ConfinedRunError::Kind::unconfined;
  }
  ::close(cut_off.ruleset);
  const sock_fprog program{static_cast<unsigned short>(cut_off.filter.size()),
                           const_cast<sock_filter*>(cut_off.filter.data())};
  if (::syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) != 0) {
    return ConfinedRunError::Kind::unconfined;
  }
  return std::nullopt;
}

}  // namespace mirevast::platform
