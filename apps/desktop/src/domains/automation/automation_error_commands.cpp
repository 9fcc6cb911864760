/*
 * Chooses what the user reads for each kind of domain error; input refusals, execution failures
 * and account errors bring their own text.
 */
#include "domains/automation/automation_error_commands.hpp"

#include "commands/to_failure.hpp"
#include "domains/account/account_error_commands.hpp"

namespace mirevast::automation {

commands::CommandError to_failure(const AutomationError& error) {
  using Kind = AutomationError::Kind;
  switch (error.kind) {
    case Kind::invalid:
      return commands::command_error(error.detail);
    case Kind::not_found:
      return commands::command_error("Diesen Auftrag gibt es nicht.");
    case Kind::unreadable_schedule:
      return commands::command_error("Der gespeicherte Zeitplan ist unlesbar.");
    case Kind::already_run:
      return commands::command_error("Gerade eben schon ausgeführt.");
    // The code travels with the message when the failure has one.
    case Kind::not_executed:
      if (error.failure) {
        return commands::command_error(error.failure->message, error.failure->code);
      }
      break;
    case Kind::account:
      if (error.account_cause) {
        return account::to_failure(*error.account_cause);
      }
      break;
    case Kind::database:
      break;
  }
  // Database errors end here, and so do the two kinds above when their cause is not set, so every
  // path gives the front end a failure.
  return commands::database_failure(error.detail);
}

}  // namespace mirevast::automation
