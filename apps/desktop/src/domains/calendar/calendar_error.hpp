#pragma once
// The one error of the calendar: why an entered appointment, a file or a feed was refused, why a
// feed could not be fetched, or what failed underneath. The German texts live in the command
// edge (calendar_error_commands); a feed's failure text is kept on its subscription row as well,
// so its kind must be chosen here and the address must never be part of it.

#include <expected>
#include <optional>
#include <string>
#include <type_traits>

#include "base/try.hpp"
#include "db/db_error.hpp"
#include "domains/account/account_error.hpp"

namespace mirevast::calendar {

struct CalendarError {
  enum class Kind {
    empty_title,
    bad_date,          // detail: the entered value (a date, a period's bound)
    bad_time,          // detail: the entered value
    unknown_zone,      // detail: the zone name as given
    unplaceable_time,  // detail: the zone name; the clock never shows that time there
    end_before_start,
    bad_page,         // a page of a listed period outside 1 to 1000 events, or before its first
    file_unreadable,  // detail: the file system's reason (German)
    file_too_large,
    no_events_in_file,
    subscription_missing,  // no subscription of that id in the account
    subscription_lost,     // the row was gone after its first refresh
    feed,                  // detail: the German failure text, stored as the feed's last error
    engine_missing,        // detail: the German text of the program's missing engine
    account,               // cause: the account's refusal or failure
    database,              // detail: the engine's text, for the log
  };
  Kind kind;
  std::string detail = {};
  std::optional<account::AccountError> account_cause = {};
};

CalendarError calendar_error(CalendarError::Kind kind, std::string detail = {});
CalendarError calendar_error(const db::DbError& error);
CalendarError calendar_error(account::AccountError error);

inline constexpr auto from_result =
    base::result_in<CalendarError>([](auto error) { return calendar_error(std::move(error)); });

// The user's German text of the calendar's own refusals (the agent shows the same); the
// account's and the database's texts come from their own edges.
std::optional<std::string> own_text(const CalendarError& error);

std::string describe(const CalendarError& error);

}  // namespace mirevast::calendar
