#pragma once
// The times and offsets an iCalendar property holds: a date ("20250301"), a date and time
// ("20250301T090000", "Z" at the end for UTC, a TZID parameter for its zone) and a UTC offset
// ("+0100"). Only the clock reading is read here; which instant it is depends on the zone
// (document_zones).

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/zone_time.hpp"
#include "domains/calendar/ics_content.hpp"

namespace mirevast::calendar {

// A DTSTART, DTEND or other time as written: the clock reading and what it is a reading of.
struct IcsTime {
  base::LocalDateTime local;
  bool date_only = false;
  bool utc = false;
  std::optional<std::string_view> tzid;
};

// One value of the property: a date, or a date and time; none for an impossible one.
std::optional<IcsTime> read_time_value(const IcsProperty& property, std::string_view value);

// A UTC offset ("+0100", "-053000") in seconds east of UTC.
std::optional<std::int64_t> read_utc_offset(std::string_view value);

}  // namespace mirevast::calendar
