/*
 * Builds calendar errors and puts them into words. The overloads of calendar_error let from_result
 * wrap a database or account failure by its type alone; own_text then gives the user's sentence
 * and describe the one-line form with the "calendar: " prefix. A new kind needs a case in
 * own_text, or it ends up without a text of its own.
 */
#include "domains/calendar/calendar_error.hpp"

#include "base/echoed_value.hpp"

#include <fmt/core.h>

namespace mirevast::calendar {

CalendarError calendar_error(CalendarError::Kind kind, std::string detail) {
  return {kind, std::move(detail)};
}

CalendarError calendar_error(const db::DbError& error) {
  return {CalendarError::Kind::database, error.message};
}

// The cause is kept whole, so that describe and to_failure can pass it to the account's own
// functions; detail stays empty.
CalendarError calendar_error(account::AccountError error) {
  CalendarError wrapped{CalendarError::Kind::account};
  wrapped.account_cause = std::move(error);
  return wrapped;
}

std::optional<std::string> own_text(const CalendarError& error) {
  using Kind = CalendarError::Kind;
  switch (error.kind) {
    case Kind::empty_title:
      return "Ein Termin braucht einen Titel.";
    case Kind::bad_date:
      // Entered values go through echoed_value before they enter a sentence; the details of file
      // and feed errors are finished texts and are used as they are.
      return "Kein gültiges Datum: " + base::echoed_value(error.detail);
    case Kind::bad_time:
      return "Keine gültige Uhrzeit: " + base::echoed_value(error.detail);
    case Kind::unknown_zone:
      return fmt::format("Unbekannte Zeitzone: {}. Erwartet wird ein IANA-Name wie Europe/Berlin.",
                         base::echoed_value(error.detail));
    case Kind::unplaceable_time:
      return fmt::format("Diese Uhrzeit gibt es in der Zeitzone {} nicht.",
                         base::echoed_value(error.detail));
    case Kind::end_before_start:
      return "Das Ende liegt vor dem Beginn.";
    case Kind::bad_page:
      return "Eine Seite der Terminliste umfasst 1 bis 1000 Termine und beginnt frühestens beim "
             "ersten.";
    case Kind::file_unreadable:
      return "Konnte die Datei nicht lesen: " + error.detail;
    case Kind::file_too_large:
      return "Konnte die Datei nicht lesen: Die Datei ist größer als 32 MB.";
    case Kind::no_events_in_file:
      return "Keine Termine in dieser Datei gefunden. Ist es eine gültige .ics-Datei?";
    case Kind::subscription_missing:
      return "Dieser Kalender ist nicht verbunden.";
    case Kind::subscription_lost:
      return "Der Kalender konnte nicht gespeichert werden.";
    // For these two the detail is the whole message, so whoever creates the error must supply one.
    case Kind::feed:
    case Kind::engine_missing:
      return error.detail;
    case Kind::account:
    case Kind::database:
      return std::nullopt;
  }
  return std::nullopt;
}

// Account and database come first because own_text has nothing for them. An account error without
// a cause falls through to its detail.
std::string describe(const CalendarError& error) {
  if (error.kind == CalendarError::Kind::account && error.account_cause) {
    return "calendar: " + account::describe(*error.account_cause);
  }
  if (error.kind == CalendarError::Kind::database) {
    return "calendar: database: " + error.detail;
  }
  return "calendar: " + own_text(error).value_or(error.detail);
}

}  // namespace mirevast::calendar
