#pragma once
// The one error of the goals domain and its neighbours in the business command module (the
// organisation, the audit list, the overview graph): why a goal was refused before anything was
// written, or what failed underneath (the account's scope, the hosted backend, the database).

#include <expected>
#include <optional>
#include <string>
#include <type_traits>

#include "base/try.hpp"
#include "cloud/cloud_error.hpp"
#include "db/db_error.hpp"
#include "domains/account/account_error.hpp"

namespace mirevast::goals {

struct GoalsError {
  enum class Kind {
    target_not_positive,        // a local target below one hundredth
    invalid_date,               // detail: the text that is no "YYYY-MM-DD" date
    period_reversed,            // the period ends before it starts
    progress_negative,          // progress below zero, locally or in the cloud
    unknown_goal,               // no goal of this id in the account
    title_blank,                // a hosted goal without a title
    cloud_target_not_positive,  // a hosted change to a target of zero or below
    nothing_to_change,          // a change that names no field
    value_too_large,            // a target or progress beyond what a goal holds, or no number
    name_blank,                 // the organisation renamed to white space
    unconfirmed,                // detail: the risk tier's text of a deletion not confirmed
    account,                    // cause: the scope of the request could not be resolved
    cloud,                      // cause: the hosted backend's error
    database,                   // detail: the engine's text, for the log
  };
  Kind kind;
  std::string detail = {};
  std::optional<account::AccountError> account_cause = {};
  std::optional<cloud::CloudError> cloud_cause = {};
};

// The action name deletions are classified and confirmed under, locally and in the cloud.
inline constexpr std::string_view kDeleteGoalAction = "delete_business_goal";

GoalsError goals_error(GoalsError::Kind kind, std::string detail = {});
GoalsError goals_error(const db::DbError& error);
GoalsError goals_error(account::AccountError error);
GoalsError goals_error(cloud::CloudError error);

// A result of the store, the account or the hosted backend in the domain's terms.
inline constexpr auto from_result =
    base::result_in<GoalsError>([](auto error) { return goals_error(std::move(error)); });

std::string describe(const GoalsError& error);

// The user's German text of the domain's own refusals; the three causes have texts of their own.
std::string user_text(const GoalsError& error);

}  // namespace mirevast::goals
