#include "domains/app_control/actions/shell_runner.hpp"

#include <array>

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"
#include "base/utf8.hpp"
#include "domains/app_control/actions/refused_access.hpp"

namespace mirevast::app_control {

namespace {

struct RefusedPattern {
  std::string_view pattern;
  std::string_view label;
};

constexpr std::string_view kElevation = "Rechteerhöhung";
constexpr std::string_view kReadsCredentials = "Zugangsdaten auslesen";
constexpr std::string_view kBrowserCredentials = "Browser-Zugangsdaten";
constexpr std::string_view kPrivateKeys = "private Schlüssel";
constexpr std::string_view kCloudCredentials = "Cloud-Zugangsdaten";
constexpr std::string_view kSecuritySoftware = "Sicherheitssoftware ändern";
constexpr std::string_view kChangesDisk = "Datenträger ändern";

// Sought in the trimmed, lower-cased command in this order; the first found decides. Paths are
// sought with either separator.
constexpr std::array<RefusedPattern, 33> kRefusedPatterns = {{
    {"runas", kElevation},
    {"-verb runas", kElevation},
    {"psexec", kElevation},
    {"start-process -verb", kElevation},
    {"sudo", kElevation},
    {"pkexec", kElevation},
    {"doas", kElevation},
    {"su ", kElevation},
    {"vaultcmd", kReadsCredentials},
    {"get-storedcredential", kReadsCredentials},
    {"cmdkey /list", kReadsCredentials},
    {"secret-tool", kReadsCredentials},
    {"login data", kBrowserCredentials},
    {"\\cookies", "Browser-Cookies"},
    {"/cookies", "Browser-Cookies"},
    {"logins.json", kBrowserCredentials},
    {"key4.db", kBrowserCredentials},
    {"id_rsa", kPrivateKeys},
    {"\\.ssh", kPrivateKeys},
    {"/.ssh", kPrivateKeys},
    {"\\.aws", kCloudCredentials},
    {"/.aws", kCloudCredentials},
    {"lsass", "Prozessspeicher mit Zugangsdaten"},
    {"mimikatz", kReadsCredentials},
    {"set-mppreference", kSecuritySoftware},
    {"windefend", kSecuritySoftware},
    {"netsh advfirewall set", "Firewall ändern"},
    {"bcdedit", "Systemstart ändern"},
    {"format ", "Datenträger formatieren"},
    {"diskpart", kChangesDisk},
    {"mkfs", "Datenträger formatieren"},
    {"wipefs", kChangesDisk},
    {"dd if=", kChangesDisk},
}};

std::vector<std::string> shell_argv(bool script_shell, std::string command) {
  if (script_shell) {
    return {"/bin/bash", "--noprofile", "--norc", "-c", std::move(command)};
  }
  return {"/bin/sh", "-c", std::move(command)};
}

std::string shell_key(bool script_shell) {
  return std::string(script_shell ? kScriptShellKey : kCommandShellKey);
}

ActionError::Kind refusal_of(const platform::ConfinedRunError& error) {
  switch (error.kind) {
    case platform::ConfinedRunError::Kind::unconfined:
      return ActionError::Kind::shell_unconfined;
    case platform::ConfinedRunError::Kind::unshown:
      return ActionError::Kind::shell_unshown;
    case platform::ConfinedRunError::Kind::not_started:
      break;
  }
  return ActionError::Kind::not_installed;
}

}  // namespace

Json shell_output_json(const ShellOutput& output) {
  Json answer{{"exitCode", output.exit_code},
              {"stdout", output.stdout_text},
              {"stderr", output.stderr_text},
              {"truncated", output.truncated}};
  if (output.note) {
    answer["note"] = *output.note;
  }
  return answer;
}

std::pair<std::string, bool> cap_shell_output(std::string_view bytes) {
  std::string text = base::to_valid_utf8(bytes);
  if (text.size() <= kMostShellOutputBytes) {
    return {std::move(text), false};
  }
  text.resize(base::utf8_floor(text, kMostShellOutputBytes));
  return {std::move(text), true};
}

std::optional<std::string_view> shell_refusal(std::string_view command) {
  const std::string lowered = base::to_lower(base::trim_white_space(command));
  for (const RefusedPattern& row : kRefusedPatterns) {
    if (lowered.find(row.pattern) != std::string::npos) {
      return row.label;
    }
  }
  return std::nullopt;
}

std::expected<ShellOutput, ActionError> run_shell_command(
    platform::DesktopControl& desktop, bool script_shell, std::string_view command,
    const std::optional<ShellPlaces>& places) {
  const std::string_view trimmed = base::trim_white_space(command);
  if (trimmed.empty()) {
    return std::unexpected(action_error(ActionError::Kind::program_switch, std::string(command)));
  }
  if (const auto label = shell_refusal(trimmed)) {
    return std::unexpected(action_error(ActionError::Kind::command_refused, std::string(*label)));
  }
  if (!places) {
    return std::unexpected(
        action_error(ActionError::Kind::shell_unconfined, shell_key(script_shell)));
  }
  const auto run = desktop.run_confined(shell_argv(script_shell, std::string(trimmed)),
                                        released_shell_reach(*places),
                                        kShellTimeLimitSeconds * 1000, kMostShellOutputBytes);
  if (!run) {
    return std::unexpected(action_error(refusal_of(run.error()), shell_key(script_shell)));
  }
  if (run->timed_out) {
    ActionError timed_out = action_error(ActionError::Kind::command_timed_out, "");
    timed_out.count = kShellTimeLimitSeconds;
    return std::unexpected(std::move(timed_out));
  }
  auto [out, out_cut] = cap_shell_output(run->output);
  auto [err, err_cut] = cap_shell_output(run->errors);
  std::optional<std::string> note = refused_access_note(*places, err);
  return ShellOutput{.exit_code = run->exit_code,
                     .stdout_text = std::move(out),
                     .stderr_text = std::move(err),
                     .truncated = out_cut || err_cut || run->output_cut || run->errors_cut,
                     .note = std::move(note)};
}

}  // namespace mirevast::app_control
