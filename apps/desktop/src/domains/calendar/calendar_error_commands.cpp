/*
 * Picks the failure by origin: an account cause goes to the account's edge, own_text words the
 * calendar's refusals, and what has no text becomes a database failure.
 */
#include "domains/calendar/calendar_error_commands.hpp"

#include "commands/to_failure.hpp"
#include "domains/account/account_error_commands.hpp"

namespace mirevast::calendar {

commands::CommandError to_failure(const CalendarError& error) {
  if (error.kind == CalendarError::Kind::account && error.account_cause) {
    return account::to_failure(*error.account_cause);
  }
  if (auto text = own_text(error)) {
    return commands::command_error(std::move(*text));
  }
  return commands::database_failure(error.detail);
}

}  // namespace mirevast::calendar
