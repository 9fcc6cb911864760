// Local times in named zones: the instant of ordinary, skipped and repeated hours, names matched
// exactly and only from the zone list (never a file GLib would open), Windows names, and times
// that no clock shows.

#include "base/zone_time.hpp"

#include <gtest/gtest.h>

#include "base/rfc3339_time.hpp"

#include <string>

namespace mirevast::base {
namespace {

std::string in_zone(std::string_view zone, LocalDateTime local) {
  const auto instant = local_time_to_instant(zone, local);
  if (!instant) {
    return instant.error() == ZoneFault::unknown_zone ? "unknown" : "unplaceable";
  }
  return utc_instant_text(*instant).value_or("unwritable");
}

TEST(ZoneTime, PlacesLocalTimesIncludingGapsAndOverlaps) {
  struct Case {
    std::string_view zone;
    LocalDateTime local;
    std::string_view expected;
  };
  for (const Case& c : {
           Case{"Europe/Berlin", {2024, 6, 15, 10, 30, 0}, "2024-06-15T08:30:00Z"},
           Case{"Europe/Berlin", {2024, 1, 15, 9, 30, 15}, "2024-01-15T08:30:15Z"},
           // The skipped hour moves forward by the gap's length; the repeated one takes the
           // earlier instant.
           Case{"Europe/Berlin", {2024, 3, 31, 2, 30, 0}, "2024-03-31T01:30:00Z"},
           Case{"Europe/Berlin", {2024, 10, 27, 2, 30, 0}, "2024-10-27T00:30:00Z"},
           // Lord Howe's clocks skip half an hour.
           Case{"Australia/Lord_Howe", {2024, 10, 6, 2, 15, 0}, "2024-10-05T15:45:00Z"},
           Case{"UTC", {2024, 6, 15, 10, 30, 0}, "2024-06-15T10:30:00Z"},
           Case{"Etc/UTC", {2024, 6, 15, 10, 30, 0}, "2024-06-15T10:30:00Z"},
           Case{"America/New_York", {2024, 7, 4, 12, 0, 0}, "2024-07-04T16:00:00Z"},
       }) {
    EXPECT_EQ(in_zone(c.zone, c.local), c.expected) << c.zone;
  }
}

TEST(ZoneTime, TakesOnlyListedNamesExactly) {
  for (const char* name :
       {"europe/berlin", "Europe/Berlin ", " Europe/Berlin", "+01:00", "Foo5", "../../etc/passwd",
        ":Europe/Berlin", "/usr/share/zoneinfo/UTC", "", "Europe", "CET5"}) {
    EXPECT_FALSE(is_zone_name(name)) << name;
    EXPECT_EQ(in_zone(name, {2024, 6, 15, 10, 30, 0}), "unknown") << name;
  }
}

TEST(ZoneTime, RefusesTimesThatDoNotExist) {
  EXPECT_EQ(in_zone("Europe/Berlin", {2024, 2, 30, 10, 0, 0}), "unplaceable");
  EXPECT_EQ(in_zone("Europe/Berlin", {2024, 5, 1, 24, 0, 0}), "unplaceable");
  EXPECT_EQ(in_zone("Europe/Berlin", {2024, 5, 1, 10, 60, 0}), "unplaceable");
}

TEST(ZoneTime, MapsWindowsNamesToZones) {
  EXPECT_EQ(zone_for_windows_name("W. Europe Standard Time"), "Europe/Berlin");
  EXPECT_EQ(zone_for_windows_name("Eastern Standard Time"), "America/New_York");
  EXPECT_EQ(zone_for_windows_name("Nowhere Standard Time"), std::nullopt);
}

TEST(ZoneTime, CachedAndFreshLookupsAgree) {
  const LocalDateTime local{2024, 10, 27, 2, 30, 0};
  EXPECT_EQ(local_time_to_instant("Europe/Berlin", local),
            local_time_to_instant_uncached("Europe/Berlin", local));
}

}  // namespace
}  // namespace mirevast::base
