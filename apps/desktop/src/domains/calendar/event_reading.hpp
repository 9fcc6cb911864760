#pragma once
// One VEVENT read into what the calendar stores of it and what its series needs: its start in
// its zone, its end or length, its texts, its rule (RRULE), the dates it adds (RDATE) and
// removes (EXDATE), and the occurrence it replaces (RECURRENCE-ID). An event without a usable
// start is dropped; one without UID gets an id made of its content.

#include <chrono>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/calendar/calendar_store.hpp"
#include "domains/calendar/document_zones.hpp"
#include "domains/calendar/ics_content.hpp"
#include "domains/calendar/ics_duration.hpp"
#include "domains/calendar/ics_times.hpp"

namespace mirevast::calendar {

// An occurrence an RDATE adds; a period (VALUE=PERIOD) brings its own end.
struct AddedDate {
  std::chrono::sys_seconds start;
  std::optional<std::chrono::sys_seconds> end;
};

// A completed event with what a series needs of it.
struct ReadEvent {
  EventValues values;
  bool has_uid = true;
  std::string_view start_value;  // as written, for the id of an event without UID
  std::optional<std::string_view> start_tzid;
  IcsTime start;
  ReadingZone start_zone;
  std::chrono::sys_seconds start_instant;
  std::optional<IcsDuration> length;
  std::optional<std::string_view> rule;            // RRULE
  std::vector<AddedDate> added;                    // RDATE
  std::vector<std::chrono::sys_seconds> excluded;  // EXDATE
  std::optional<std::chrono::sys_seconds> recurrence_id;
  bool cancelled = false;
  std::vector<std::string> unknown_zones;  // of its start and end, read as UTC
};

// The events with a usable start, in the document's order, each with its UID: an event its
// writer gave none is named by its start and title and how many equal ones came before it, so
// that reading the same document again gives the same ids. The error (German) is a missing
// recurrence engine for a zone only the document defines.
std::expected<std::vector<ReadEvent>, std::string> read_events(
    const std::vector<IcsProperties>& events, DocumentZones& zones);

}  // namespace mirevast::calendar
