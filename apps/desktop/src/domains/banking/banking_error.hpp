#pragma once
// The one error of banking: why a statement was not imported or a banking list not read, or
// what failed underneath. The statement reader's texts are German already and shown as they
// stand.

#include <optional>
#include <string>

#include "base/try.hpp"
#include "cloud/cloud_error.hpp"
#include "db/db_error.hpp"
#include "domains/account/account_error.hpp"
#include "domains/documents/source_error.hpp"

namespace mirevast::banking {

struct BankingError {
  enum class Kind {
    statement_unreadable,  // detail: the reader's German text
    cloud,                 // cause: the hosted backend's error
    account,               // cause: the account's refusal (scope, CLOUD_REQUIRED) or failure
    archive,               // cause: the document archive's error
    database,              // detail: the engine's text, for the log
    booking_not_found,     // no booking of the account, or no category of its organisation
    day_invalid,           // detail: a range's day as given, no real date
  };
  Kind kind;
  std::string detail = {};
  std::optional<account::AccountError> account_cause = {};
  std::optional<cloud::CloudError> cloud_cause = {};
  std::optional<documents::SourceError> archive_cause = {};
};

BankingError banking_error(const db::DbError& error);
BankingError banking_error(account::AccountError error);
BankingError banking_error(cloud::CloudError error);
BankingError banking_error(documents::SourceError error);
BankingError banking_error(BankingError::Kind kind, std::string detail);

// A result of the store, the account, the archive or the cloud in the domain's terms.
inline constexpr auto from_result =
    base::result_in<BankingError>([](auto error) { return banking_error(std::move(error)); });

std::string describe(const BankingError& error);

}  // namespace mirevast::banking
