#pragma once
// The one error of the automation domain: a refused job, a job that is not there, a run that
// could not be carried out or claimed, the account's refusal, or the database underneath. The
// German texts are chosen in the command edge (automation_error_commands).

#include <optional>
#include <string>

#include "db/db_error.hpp"
#include "domains/account/account_error.hpp"
#include "domains/automation/automation_records.hpp"

namespace mirevast::automation {

struct AutomationError {
  enum class Kind {
    invalid,              // detail: the German refusal of the input
    not_found,            // no job of that id in the account
    unreadable_schedule,  // a stored schedule that resuming cannot read
    already_run,          // the slot of a manual run was claimed a moment before
    not_executed,         // failure: why the job could not be carried out
    account,              // account_cause: no account to act for
    database,             // detail: the engine's text, for the log
  };
  Kind kind;
  std::string detail = {};
  std::optional<JobFailure> failure = {};
  std::optional<account::AccountError> account_cause = {};
};

AutomationError automation_error(AutomationError::Kind kind, std::string detail = {});
AutomationError automation_error(const db::DbError& error);
AutomationError automation_error(account::AccountError error);
AutomationError automation_error(JobFailure failure);

std::string describe(const AutomationError& error);

}  // namespace mirevast::automation
