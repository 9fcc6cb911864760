/*
 * Gathers the failures of the layers under banking into one BankingError, choosing the kind by
 * overload on the cause's type, and words the result as a single line of text.
 */
#include "domains/banking/banking_error.hpp"

namespace mirevast::banking {

BankingError banking_error(const db::DbError& error) {
  return {BankingError::Kind::database, error.message};
}

BankingError banking_error(account::AccountError error) {
  return {BankingError::Kind::account, {}, std::move(error)};
}

BankingError banking_error(cloud::CloudError error) {
  // The causes fill the struct by position: the nullopt holds the place of account_cause, so the
  // order of the fields in BankingError is part of these initialisers.
  return {BankingError::Kind::cloud, {}, std::nullopt, std::move(error)};
}

BankingError banking_error(documents::SourceError error) {
  return {BankingError::Kind::archive, {}, std::nullopt, std::nullopt, std::move(error)};
}

BankingError banking_error(BankingError::Kind kind, std::string detail) {
  return {kind, std::move(detail)};
}

// Account, cloud and archive read their cause without a check, so an error of those kinds has to
// come from the overload that fills the cause, not from the one taking a kind and a detail.
std::string describe(const BankingError& error) {
  switch (error.kind) {
    case BankingError::Kind::account:
      return "banking: " + account::describe(*error.account_cause);
    case BankingError::Kind::cloud:
      return "banking: " + cloud::describe(*error.cloud_cause);
    case BankingError::Kind::archive:
      return "banking: " + documents::describe(*error.archive_cause);
    case BankingError::Kind::database:
      return "banking: database: " + error.detail;
    case BankingError::Kind::booking_not_found:
      return "banking: booking or category not found";
    case BankingError::Kind::day_invalid:
      return "banking: no real day: " + error.detail;
    case BankingError::Kind::statement_unreadable:
      return "banking: " + error.detail;
  }
  return "banking: " + error.detail;
}

}  // namespace mirevast::banking
