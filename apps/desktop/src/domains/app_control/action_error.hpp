#pragma once
// Why an action on the device was refused or failed, with the German text the user reads and
// the result the audit row records. The texts quote what they carry in „ and “.

#include <cstdint>
#include <string>

#include "domains/app_control/app_capability.hpp"
#include "domains/audit/audit_log.hpp"

namespace mirevast::app_control {

struct ActionError {
  enum class Kind {
    unknown_app,            // subject: the app key as requested
    not_granted,            // subject: app key
    capability_missing,     // subject: app key; capability
    not_installed,          // subject: app key
    exited_immediately,     // subject: app key
    credential_area,        // subject: the refused path or target
    program_switch,         // subject: the refused text
    outside_user_folder,    // subject: path
    already_exists,         // subject: path
    not_found,              // subject: path
    file_operation_failed,  // subject: the error text, its paths already cut for showing
    command_refused,        // subject: the reason
    command_timed_out,      // count: seconds
    not_in_foreground,      // subject: app key
    interrupted,            // count: characters sent; subject: app key
    password_field,         // subject: app key
    focus_on_button,        // subject: app key
    window_covered,         // subject: app key
    terminal_window,        // subject: app key
    field_not_checkable,    // subject: app key
    runnable_target,        // subject: the refused path
    address_as_path,        // subject: the refused target
    shell_unconfined,       // subject: the shell's app key
    shell_unshown,          // subject: the shell's app key
  };
  Kind kind;
  std::string subject = {};
  AppCapability capability = AppCapability::launch;
  std::uint64_t count = 0;

  bool operator==(const ActionError&) const = default;
};

ActionError action_error(ActionError::Kind kind, std::string subject);

std::string describe_action_error(const ActionError& error);

audit::AuditResult audit_result_of(const ActionError& error);

}  // namespace mirevast::app_control
