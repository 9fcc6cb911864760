/*
 * Converts between wall-clock readings and UTC instants. A zone name is checked against the tzdata
 * list and turned into a GLib zone, whose offsets place_by uses to find the instant that shows a
 * given reading. place_by takes any offset function, so GLib zones and zones given by offsets
 * follow the same rules. The calendar arithmetic is std::chrono's, and ICU serves only to map
 * Windows names. The name list, the zone cache and the system zone are function-local statics,
 * filled on first use and kept for the run.
 */
#include "base/zone_time.hpp"

#include <glib.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>

#include "base/try.hpp"

namespace mirevast::base {

namespace {

using std::chrono::seconds;
using std::chrono::sys_seconds;

constexpr const char* kZoneList = "/usr/share/zoneinfo/tzdata.zi";
constexpr std::int64_t kDay = 86400;

// "Z Europe/Berlin …" names a zone, "L Europe/Berlin Europe/Busingen" a link (its last word).
std::set<std::string, std::less<>> read_zone_names() {
  std::set<std::string, std::less<>> names;
  // If the list cannot be opened, the set stays empty and every name is then an unknown zone.
  std::ifstream file(kZoneList);
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream words(line);
    std::string kind, first, second;
    words >> kind >> first >> second;
    if (kind == "Z" && !first.empty()) {
      names.insert(first);
    } else if (kind == "L" && !second.empty()) {
      names.insert(second);
    }
  }
  return names;
}

const std::set<std::string, std::less<>>& zone_names() {
  // Initialised once, even when several threads arrive together; a tzdata update during the run
  // goes unnoticed.
  static const auto names = read_zone_names();
  return names;
}

// Gives back the reference GLib handed out. unique_ptr does not call it for null, so a failed load
// can be held in a ZoneHandle.
struct ZoneUnref {
  void operator()(GTimeZone* zone) const { g_time_zone_unref(zone); }
};
using ZoneHandle = std::unique_ptr<GTimeZone, ZoneUnref>;

// The zones looked up so far; never more than tzdata names, so never trimmed.
GTimeZone* cached_zone(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, ZoneHandle, std::less<>> zones;
  // The lock covers lookup and loading together, so two threads cannot load the same zone twice.
  // The returned pointer stays usable after the lock is released because entries are not erased;
  // the map keeps ownership and callers must not unref it.
  const std::lock_guard lock(mutex);
  auto found = zones.find(name);
  if (found == zones.end()) {
    // A failed load is stored as null, so it is not tried again; named_zone reports it as an
    // unknown zone.
    found = zones.emplace(name, ZoneHandle(g_time_zone_new_identifier(name.c_str()))).first;
  }
  return found->second.get();
}

std::int64_t utc_offset_at(GTimeZone* zone, std::int64_t utc) {
  const int interval = g_time_zone_find_interval(zone, G_TIME_TYPE_UNIVERSAL, utc);
  return interval < 0 ? 0 : g_time_zone_get_offset(zone, interval);
}

// Seconds since 1970 of the wall-clock reading taken as if it were UTC.
std::int64_t wall_seconds(const LocalDateTime& local) {
  return utc_instant_of(local).time_since_epoch().count();
}

enum class InGap { move_forward, refuse };

// The instants whose reading is the wall clock, `offset_at` giving the zone's offset (seconds
// east of UTC) at an instant; in a gap, the one the offset before the gap gives, which reads the
// gap's length later, unless the gap is refused.
template <typename OffsetAt>
std::expected<sys_seconds, ZoneFault> place_by(const OffsetAt& offset_at,
                                               const LocalDateTime& local, InGap gap) {
  // This comes before any arithmetic, because std::chrono would roll 30 February over into March
  // instead of failing.
  if (!is_valid_local_time(local)) {
    return std::unexpected(ZoneFault::unplaceable);
  }
  const std::int64_t wall = wall_seconds(local);
  // Offsets are shorter than a day, so these samples lie on either side of the wanted instant and
  // pick up the offsets before and after a change near it.
  const std::int64_t before = offset_at(wall - kDay);
  const std::int64_t after = offset_at(wall + kDay);
  std::optional<std::int64_t> earliest;
  for (const std::int64_t offset : {before, after, offset_at(wall)}) {
    const std::int64_t instant = wall - offset;
    // A candidate counts only if the zone really has that offset at that instant. When Berlin
    // falls back, 02:30 matches with +2 h as 00:30 UTC and with +1 h as 01:30 UTC; the smaller one
    // wins.
    if (offset_at(instant) == offset && (!earliest || instant < *earliest)) {
      earliest = instant;
    }
  }
  // No offset fits, so the clocks skip this reading. When Berlin springs forward, 02:30 less the
  // earlier +1 h is 01:30 UTC, which the clocks show as 03:30.
  if (!earliest) {
    if (gap == InGap::refuse) {
      return std::unexpected(ZoneFault::unplaceable);
    }
    const std::int64_t shifted = wall - before;
    // The moved instant must already have the offset seen a day later. Some third offset there
    // means this is not a single plain change, and the time is not placed.
    if (offset_at(shifted) != after) {
      return std::unexpected(ZoneFault::unplaceable);
    }
    earliest = shifted;
  }
  return sys_seconds(seconds(*earliest));
}

std::expected<sys_seconds, ZoneFault> place(GTimeZone* zone, const LocalDateTime& local,
                                            InGap gap = InGap::move_forward) {
  return place_by([zone](std::int64_t utc) { return utc_offset_at(zone, utc); }, local, gap);
}

// What the zone's clocks show at the instant.
LocalDateTime reading_at(GTimeZone* zone, sys_seconds instant) {
  // Adding the offset to the instant makes a UTC reading of the sum show the zone's own clock.
  return utc_reading_of(instant + seconds(utc_offset_at(zone, instant.time_since_epoch().count())));
}

// A listed zone, loaded once for the run.
std::expected<GTimeZone*, ZoneFault> named_zone(std::string_view name) {
  if (!is_zone_name(name)) {
    return std::unexpected(ZoneFault::unknown_zone);
  }
  GTimeZone* const zone = cached_zone(std::string(name));
  if (zone == nullptr) {
    return std::unexpected(ZoneFault::unknown_zone);
  }
  return zone;
}

std::expected<sys_seconds, ZoneFault> place_in_named(std::string_view name,
                                                     const LocalDateTime& local, bool cached) {
  // named_zone checks the name as well, but the uncached path does not go through it and needs the
  // check before GLib sees the name.
  if (!is_zone_name(name)) {
    return std::unexpected(ZoneFault::unknown_zone);
  }
  if (cached) {
    MIREVAST_TRY(GTimeZone* const zone, named_zone(name));
    return place(zone, local);
  }
  const std::string key(name);
  // Owns the zone until place has returned; it is released on leaving the function.
  const ZoneHandle fresh(g_time_zone_new_identifier(key.c_str()));
  if (fresh == nullptr) {
    return std::unexpected(ZoneFault::unknown_zone);
  }
  return place(fresh.get(), local);
}

GTimeZone* system_zone() {
  // Read once, so a change of the machine's zone shows only after a restart. The reference is held
  // until the process ends.
  static GTimeZone* const zone = g_time_zone_new_local();
  return zone;
}

}  // namespace

bool is_zone_name(std::string_view name) {
  return zone_names().contains(name);
}

bool is_valid_local_time(const LocalDateTime& local) {
  using namespace std::chrono;
  const year_month_day date{year{local.year}, month{local.month}, day{local.day}};
  // The year is tested as the plain int because std::chrono::year covers only a 16-bit range.
  // date.ok() settles month lengths and leap years, and second 60, a leap second, is refused.
  return local.year >= 0 && local.year <= 9999 && date.ok() && local.hour < 24 &&
         local.minute < 60 && local.second < 60;
}

std::expected<sys_seconds, ZoneFault> local_time_to_instant(std::string_view zone,
                                                            const LocalDateTime& local) {
  return place_in_named(zone, local, true);
}

std::expected<sys_seconds, ZoneFault> local_time_to_instant_uncached(std::string_view zone,
                                                                     const LocalDateTime& local) {
  return place_in_named(zone, local, false);
}

std::expected<sys_seconds, ZoneFault> local_time_to_instant(const ZoneOffsets& offset_at,
                                                            const LocalDateTime& local) {
  return place_by(offset_at, local, InGap::move_forward);
}

std::expected<sys_seconds, ZoneFault> system_local_time_to_instant(const LocalDateTime& local) {
  return place(system_zone(), local);
}

std::expected<sys_seconds, ZoneFault> system_local_time_to_exact_instant(
    const LocalDateTime& local) {
  return place(system_zone(), local, InGap::refuse);
}

LocalDateTime system_local_time_of(sys_seconds instant) {
  return reading_at(system_zone(), instant);
}

std::expected<sys_seconds, ZoneFault> local_time_to_exact_instant(std::string_view zone,
                                                                  const LocalDateTime& local) {
  MIREVAST_TRY(GTimeZone* const found, named_zone(zone));
  return place(found, local, InGap::refuse);
}

std::expected<LocalDateTime, ZoneFault> local_time_of(std::string_view zone, sys_seconds instant) {
  MIREVAST_TRY(GTimeZone* const found, named_zone(zone));
  return reading_at(found, instant);
}

std::optional<std::string> zone_for_windows_name(std::string_view windows_name) {
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString zone;
  icu::TimeZone::getIDForWindowsID(
      icu::UnicodeString::fromUTF8(
          icu::StringPiece(windows_name.data(), static_cast<int32_t>(windows_name.size()))),
      nullptr, zone, status);
  // ICU reports an unknown Windows name by an empty id and not by a failure status, so both are
  // tested.
  if (U_FAILURE(status) || zone.isEmpty()) {
    return std::nullopt;
  }
  std::string name;
  zone.toUTF8String(name);
  return name;
}

// Does not check the fields; a reading from outside should pass is_valid_local_time first.
sys_seconds utc_instant_of(const LocalDateTime& reading) {
  using namespace std::chrono;
  return sys_days(year_month_day{year{reading.year}, month{reading.month}, day{reading.day}}) +
         hours(reading.hour) + minutes(reading.minute) + seconds(reading.second);
}

LocalDateTime utc_reading_of(sys_seconds instant) {
  using namespace std::chrono;
  // Floor, not truncation, keeps the time of day non-negative before 1970: one second before the
  // epoch is day -1 at 23:59:59, not day 0 at minus one second.
  const auto day = floor<days>(instant);
  const year_month_day date(day);
  const hh_mm_ss time(instant - day);
  return {static_cast<int>(date.year()),
          static_cast<unsigned>(date.month()),
          static_cast<unsigned>(date.day()),
          static_cast<unsigned>(time.hours().count()),
          static_cast<unsigned>(time.minutes().count()),
          static_cast<unsigned>(time.seconds().count())};
}

}  // namespace mirevast::base
