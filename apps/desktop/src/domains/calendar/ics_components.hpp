#pragma once
// The components of an iCalendar document the reader looks at: its events, and its zones with
// their STANDARD and DAYLIGHT parts, each as the properties written inside it. Every other
// component, and one nested in an event (an alarm), is passed over.

#include <string>
#include <vector>

#include "domains/calendar/ics_content.hpp"

namespace mirevast::calendar {

// A VTIMEZONE as written: its own lines and those of each STANDARD and DAYLIGHT part.
struct ZoneText {
  IcsProperties properties;
  std::vector<IcsProperties> parts;
};

struct IcsComponents {
  std::vector<IcsProperties> events;
  std::vector<ZoneText> zones;
};

// The events and zones of the unfolded lines. A component inside an event (an alarm) is skipped
// whole; an event opened inside another discards the first.
IcsComponents read_components(const std::vector<std::string>& lines);

}  // namespace mirevast::calendar
