/*
 * Builds the mentor's error from a refusal or from the cause underneath, and renders it as text in
 * two ways. describe looks at a stored cause first and at the kind second, while user_text goes by
 * the kind alone. For account, cloud and database user_text returns an empty string, so describe
 * has to deal with these before it falls through to it.
 */
#include "domains/mentor/mentor_error.hpp"

#include "base/echoed_value.hpp"

#include <fmt/format.h>

namespace mirevast::mentor {

MentorError mentor_error(MentorError::Kind kind, std::string detail) {
  return {kind, std::move(detail)};
}

// Keeps the message and drops the database error's kind, so code that must tell a missing row from
// another failure has to look before it converts.
MentorError mentor_error(const db::DbError& error) {
  return {MentorError::Kind::database, error.message};
}

MentorError mentor_error(account::AccountError error) {
  return {MentorError::Kind::account, {}, std::move(error)};
}

MentorError mentor_error(cloud::CloudError error) {
  return {MentorError::Kind::cloud, {}, std::nullopt, std::move(error)};
}

std::string describe(const MentorError& error) {
  if (error.account_cause) {
    return "mentor: " + account::describe(*error.account_cause);
  }
  if (error.cloud_cause) {
    return "mentor: " + cloud::log_text(*error.cloud_cause);
  }
  if (error.kind == MentorError::Kind::database) {
    return "mentor: database: " + error.detail;
  }
  return "mentor: " + user_text(error);
}

std::string user_text(const MentorError& error) {
  using Kind = MentorError::Kind;
  switch (error.kind) {
    case Kind::invalid_date:
      return fmt::format("Kein gültiges Datum: {}", base::echoed_value(error.detail));
    case Kind::unknown_goal:
      return "Dieses Ziel gibt es hier nicht.";
    case Kind::unknown_invoice:
      return "Diese Rechnung gibt es nicht, oder sie ist kein ausgestellter Beleg.";
    case Kind::nothing_to_do:
      return "Zu dieser Rechnung gibt es gerade keine Maßnahme — sie ist bezahlt oder nicht "
             "überfällig.";
    case Kind::decision:
      return error.detail;
    case Kind::sign_in_required:
      return "Bitte melde dich an, um Mirevast zu nutzen.";
    case Kind::account:
    case Kind::cloud:
    case Kind::database:
      break;
  }
  return {};
}

}  // namespace mirevast::mentor
