#pragma once
// Running one command line in one of the two released shells: refused when its text names an
// obvious attempt to raise privileges, read credentials or weaken the system's defences, then
// run without a terminal for at most 20 seconds, with each captured stream cut to 16,000 bytes.
// A text filter is no boundary (a quote or a glob spells any name): the boundary is the run
// itself, cut off from the session's keyring, bus and processes, without raised rights, held by
// the kernel to its reach of files and shown only what it may read of the home folder
// (shell_reach.hpp), starting in the home folder with a temporary folder and an environment of
// its own, which holds none of the session's variables but those the user's tools need; where
// the kernel cannot hold it, no command runs. What the reach refused the command is told in German
// beside its output.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "base/json.hpp"
#include "domains/app_control/action_error.hpp"
#include "domains/app_control/shell_reach.hpp"
#include "platform/desktop_control.hpp"

namespace mirevast::app_control {

inline constexpr std::string_view kCommandShellKey = "shell.cmd";
inline constexpr std::string_view kScriptShellKey = "shell.powershell";
inline constexpr int kShellTimeLimitSeconds = 20;
inline constexpr std::size_t kMostShellOutputBytes = 16000;

struct ShellOutput {
  std::int32_t exit_code = 0;
  std::string stdout_text;
  std::string stderr_text;
  bool truncated = false;
  std::optional<std::string> note;  // what the reach refused it (refused_access.hpp)
};

// {"exitCode","stdout","stderr","truncated"} in that order, and "note" when there is one.
Json shell_output_json(const ShellOutput& output);

// The bytes as UTF-8 (invalid sequences as U+FFFD), cut on a character boundary.
std::pair<std::string, bool> cap_shell_output(std::string_view bytes);

// The label of the first refused pattern the command holds, if any.
std::optional<std::string_view> shell_refusal(std::string_view command);

// Without places (no home folder) nothing runs: the reach cannot be drawn.
std::expected<ShellOutput, ActionError> run_shell_command(platform::DesktopControl& desktop,
                                                          bool script_shell,
                                                          std::string_view command,
                                                          const std::optional<ShellPlaces>& places);

}  // namespace mirevast::app_control
