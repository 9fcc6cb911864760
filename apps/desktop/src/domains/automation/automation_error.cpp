/*
 * Wraps the failures of the database, the account and a job's execution in the domain's one error,
 * and puts that error into an English line that the runner writes to its log.
 */
#include "domains/automation/automation_error.hpp"

namespace mirevast::automation {

AutomationError automation_error(AutomationError::Kind kind, std::string detail) {
  return {kind, std::move(detail)};
}

AutomationError automation_error(const db::DbError& error) {
  return {AutomationError::Kind::database, error.message};
}

// The account's error is kept whole, so that to_failure can later hand it to the account domain
// for its wording.
AutomationError automation_error(account::AccountError error) {
  AutomationError wrapped{AutomationError::Kind::account};
  wrapped.account_cause = std::move(error);
  return wrapped;
}

AutomationError automation_error(JobFailure failure) {
  AutomationError wrapped{AutomationError::Kind::not_executed};
  wrapped.failure = std::move(failure);
  return wrapped;
}

std::string describe(const AutomationError& error) {
  using Kind = AutomationError::Kind;
  switch (error.kind) {
    case Kind::invalid:
      return "automation: refused: " + error.detail;
    case Kind::not_found:
      return "automation: no such job";
    case Kind::unreadable_schedule:
      return "automation: stored schedule unreadable";
    case Kind::already_run:
      return "automation: slot already claimed";
    case Kind::not_executed:
      // The kind alone does not prove that a cause is set: an error built from just
      // Kind::not_executed has none, and the line then ends after "not executed: ".
      return "automation: not executed: " + (error.failure ? error.failure->message : "");
    case Kind::account:
      return "automation: " + (error.account_cause ? account::describe(*error.account_cause) : "");
    case Kind::database:
      return "automation: database: " + error.detail;
  }
  return "automation";
}

}  // namespace mirevast::automation
