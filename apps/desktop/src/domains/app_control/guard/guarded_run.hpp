#pragma once
// The one road by which a request is carried out on the device: the grant check, the check of
// an open target, the browser for a program that is a web page, the action, the audit row and
// the program marked as used. The front end's action commands, the agent and the chat turn all
// come this way; a shell command has its own road beside it, with its own refusals.

#include <string>
#include <string_view>

#include "db/pool.hpp"
#include "domains/app_control/actions/shell_runner.hpp"
#include "domains/app_control/app_control_error.hpp"
#include "domains/app_control/app_control_service.hpp"
#include "domains/app_control/request.hpp"

namespace mirevast::app_control {

// One audit row per decision: the refusal, or the success. A done action is audited before
// the program is marked as used, and a storage failure after it still answers its report.
std::expected<ActionReport, AppControlError> run_app_request(db::Pool& pool,
                                                             const AppControlService& service,
                                                             std::string_view app_key,
                                                             const Request& request);

// Brings a released program forward, or starts it; the detail of what worked.
std::expected<std::string, AppControlError> test_app(db::Pool& pool,
                                                     const AppControlService& service,
                                                     std::string_view app_key);

// A command line in "shell.cmd" or "shell.powershell", held to the folders it may write (those
// named at its release among them) and kept out of the program's data folder; the audit keeps
// it redacted.
std::expected<ShellOutput, AppControlError> run_shell_request(
    db::Pool& pool, const AppControlService& service, const std::filesystem::path& data_folder,
    std::string_view app_key, std::string_view command);

}  // namespace mirevast::app_control
