#pragma once
// The one error of the mentor: why a day, a goal or an invoice was refused, why a decision could
// not be recorded, or what failed underneath (the account, the hosted backend, the database).
// The decision stores' own refusals carry their display text, which the user reads as it is.

#include <expected>
#include <optional>
#include <string>
#include <type_traits>

#include "base/try.hpp"
#include "cloud/cloud_error.hpp"
#include "db/db_error.hpp"
#include "domains/account/account_error.hpp"

namespace mirevast::mentor {

struct MentorError {
  enum class Kind {
    invalid_date,      // detail: the text as sent
    unknown_goal,      // no goal of this id in the account
    unknown_invoice,   // no issued invoice of this id in the account
    nothing_to_do,     // the invoice is paid or not overdue on that day
    decision,          // detail: a decision store's display text, shown as it is
    sign_in_required,  // the hosted invoices without a session
    account,           // cause: the scope or the session could not be resolved
    cloud,             // cause: the hosted backend's error
    database,          // detail: the engine's text, for the log
  };
  Kind kind;
  std::string detail = {};
  std::optional<account::AccountError> account_cause = {};
  std::optional<cloud::CloudError> cloud_cause = {};
};

MentorError mentor_error(MentorError::Kind kind, std::string detail = {});
MentorError mentor_error(const db::DbError& error);
MentorError mentor_error(account::AccountError error);
MentorError mentor_error(cloud::CloudError error);

// A result of the store, the account or the hosted backend in the mentor's terms.
inline constexpr auto from_result =
    base::result_in<MentorError>([](auto error) { return mentor_error(std::move(error)); });

// A decision store's result: its refusal becomes a decision error with the store's own text
// (its display_text), which the user reads as it is.
template <typename T, typename E>
std::expected<T, MentorError> decision_result(std::expected<T, E> result) {
  if (!result) {
    return std::unexpected(mentor_error(MentorError::Kind::decision, display_text(result.error())));
  }
  return std::move(*result);
}

std::string describe(const MentorError& error);

// The German text of the mentor's own refusals; the causes have texts of their own.
std::string user_text(const MentorError& error);

}  // namespace mirevast::mentor
