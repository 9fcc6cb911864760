#pragma once
// Lengths of events as RFC 5545 writes them ("P1D", "PT1H30M", "P0DT1H0M0S", "P2W"). Days and
// weeks are nominal: a day is one on the wall clock of the event's zone, 23 or 25 hours where
// the clocks change; hours, minutes and seconds are exact. A length taken from DTEND is exact.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string_view>

namespace mirevast::calendar {

struct IcsDuration {
  std::int64_t days = 0;  // weeks counted as seven days
  std::chrono::seconds exact{0};
};

// None for a negative or unreadable length.
std::optional<IcsDuration> read_ics_duration(std::string_view value);

}  // namespace mirevast::calendar
