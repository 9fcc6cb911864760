#pragma once
// The content of an iCalendar document (RFC 5545) as the reader walks it: lines unfolded,
// properties with their parameters, the components it looks at (events, and zones with their
// STANDARD and DAYLIGHT parts), and the values of times and offsets. Properties are views into
// the unfolded lines, which the caller keeps for as long as it reads them.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/zone_time.hpp"

namespace mirevast::calendar {

struct IcsParam {
  std::string_view key;
  std::string_view value;
};

// One content line of an open component.
struct IcsProperty {
  std::string_view name;
  std::vector<IcsParam> params;
  std::string_view value;
};

using IcsProperties = std::vector<IcsProperty>;

// A VTIMEZONE as written: its own lines and those of each STANDARD and DAYLIGHT part.
struct ZoneText {
  IcsProperties properties;
  std::vector<IcsProperties> parts;
};

struct IcsComponents {
  std::vector<IcsProperties> events;
  std::vector<ZoneText> zones;
};

// A DTSTART, DTEND or other time as written: the clock reading and what it is a reading of.
struct IcsTime {
  base::LocalDateTime local;
  bool date_only = false;
  bool utc = false;
  std::optional<std::string_view> tzid;
};

bool same_ascii_letters(std::string_view a, std::string_view b);

// CR LF and bare LF end lines; empty lines vanish without breaking a fold.
std::vector<std::string> unfolded_lines(std::string_view text);

// The events and zones of the document. A component inside an event (an alarm) is skipped
// whole; an event opened inside another discards the first.
IcsComponents read_components(const std::vector<std::string>& lines);

// The first property of that name (ASCII case ignored), or nullptr.
const IcsProperty* first_named(const IcsProperties& properties, std::string_view name);

std::optional<std::string_view> first_param(const IcsProperty& property, std::string_view key);

std::string_view without_quotes(std::string_view text);

// One value of the property: a date, or a date and time; none for an impossible one.
std::optional<IcsTime> read_time_value(const IcsProperty& property, std::string_view value);

// Backslash escapes of a text value: \n and \N a line feed, \, \; \\ the character.
std::string unescape_ics_text(std::string_view value);

// A UTC offset ("+0100", "-053000") in seconds east of UTC.
std::optional<std::int64_t> read_utc_offset(std::string_view value);

}  // namespace mirevast::calendar
