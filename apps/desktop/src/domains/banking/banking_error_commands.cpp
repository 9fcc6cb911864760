/*
 * Chooses what the front end is shown for a BankingError: a wrapped cause goes through its own
 * conversion, and the remaining kinds are worded from the detail or a fixed text.
 */
#include "domains/banking/banking_error_commands.hpp"

#include "commands/to_failure.hpp"
#include "commands/value_refusals.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/documents/source_error_commands.hpp"

namespace mirevast::banking {

namespace {

constexpr std::string_view kBookingNotFound = "Umsatz oder Kategorie nicht gefunden.";

}  // namespace

// The three kinds with a cause must carry it, since the optional is read unchecked. For
// day_invalid the detail is only the day and still needs its sentence; for statement_unreadable it
// is the finished text and goes out unchanged.
commands::CommandError to_failure(const BankingError& error) {
  switch (error.kind) {
    case BankingError::Kind::account:
      return account::to_failure(*error.account_cause);
    case BankingError::Kind::cloud:
      return commands::to_failure(*error.cloud_cause);
    case BankingError::Kind::archive:
      return documents::to_failure(*error.archive_cause);
    case BankingError::Kind::database:
      return commands::database_failure(error.detail);
    case BankingError::Kind::booking_not_found:
      return commands::command_error(std::string(kBookingNotFound));
    case BankingError::Kind::day_invalid:
      return commands::command_error(commands::invalid_day_text(error.detail));
    case BankingError::Kind::statement_unreadable:
      return commands::command_error(error.detail);
  }
  return commands::command_error(error.detail);
}

}  // namespace mirevast::banking
