/*
 * Finds the zone that a document's time is read in and converts between that zone's wall clock and
 * instants. of() remembers each resolved name, resolve() tries the possible sources in a fixed
 * order, and defined() builds a zone from the document's own text when it is first needed. place()
 * and after_length() then need only the resulting ReadingZone. A ReadingZone of kind file points
 * into built_, and texts_ points into the vector given to the constructor. That vector must
 * therefore outlive the DocumentZones, which must outlive the zones it hands out.
 */
#include "domains/calendar/document_zones.hpp"

#include <ranges>

#include "base/try.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::calendar {

namespace {

// A part needs its start and both offsets. If one is absent or unreadable the result is none, and
// defined() leaves out that part without giving up the others.
std::optional<ZonePart> read_zone_part(const IcsProperties& properties) {
  const IcsProperty* start = first_named(properties, "DTSTART");
  const IcsProperty* from = first_named(properties, "TZOFFSETFROM");
  const IcsProperty* to = first_named(properties, "TZOFFSETTO");
  if (start == nullptr || from == nullptr || to == nullptr) {
    return std::nullopt;
  }
  const auto first = read_time_value(*start, start->value);
  const auto offset_from = read_utc_offset(from->value);
  const auto offset_to = read_utc_offset(to->value);
  if (!first || !offset_from || !offset_to) {
    return std::nullopt;
  }
  // Only the local reading of the start is kept; a zone or UTC mark on it plays no role here.
  ZonePart part{first->local, *offset_from, *offset_to, std::nullopt, {}};
  for (const IcsProperty& property : properties) {
    // The first RRULE counts and later ones are ignored, while RDATE lines add up. Each RDATE may
    // hold a comma-separated list, whose unreadable pieces are left out.
    if (same_ascii_letters(property.name, "RRULE") && !part.rule) {
      part.rule = std::string(base::trim_white_space(property.value));
    } else if (same_ascii_letters(property.name, "RDATE")) {
      for (const auto piece : std::views::split(property.value, ',')) {
        if (const auto date = read_time_value(property, std::string_view(piece))) {
          part.onset_dates.push_back(date->local);
        }
      }
    }
  }
  return part;
}

// "/freeassociation.sourceforge.net/Europe/Berlin", "/mozilla.org/20050126_1/Europe/Berlin": a
// writer's path before the zone's name.
std::optional<std::string> zone_after_path(const std::string& name) {
  // The tails are tried from left to right, so the longest one that is a zone name wins. For
  // "/mozilla.org/20050126_1/Europe/Berlin" the tails starting at "mozilla.org" and "20050126_1"
  // are refused before "Europe/Berlin" is returned.
  for (std::size_t slash = name.find('/'); slash != std::string::npos;
       slash = name.find('/', slash + 1)) {
    std::string rest = name.substr(slash + 1);
    if (base::is_zone_name(rest)) {
      return rest;
    }
  }
  return std::nullopt;
}

// Ten thousand years: a longer length ends where no date is written.
constexpr std::int64_t kLongestDays = 3'652'425;

ReadingZone named(std::string name) {
  return ReadingZone{ReadingZone::Kind::named, std::move(name), nullptr};
}

// What the zone's clocks show at the instant.
std::optional<base::LocalDateTime> reading_at(const ReadingZone& zone,
                                              std::chrono::sys_seconds instant) {
  switch (zone.kind) {
    case ReadingZone::Kind::named: {
      const auto reading = base::local_time_of(zone.name, instant);
      return reading ? std::optional(*reading) : std::nullopt;
    }
    case ReadingZone::Kind::file:
      return zone.file->reading_at(instant);
    case ReadingZone::Kind::machine:
      return base::system_local_time_of(instant);
    case ReadingZone::Kind::utc:
    case ReadingZone::Kind::unknown:
      break;
  }
  // Kinds utc and unknown both end here, as they do in place(), so an unknown zone is read and
  // placed by the same clock.
  return base::utc_reading_of(instant);
}

}  // namespace

DocumentZones::DocumentZones(const std::vector<ZoneText>& zones, const platform::SeriesRules& rules,
                             SeriesBudget& budget)
    : rules_(rules), budget_(budget) {
  for (const ZoneText& zone : zones) {
    // A TZID property is text, its commas escaped; the parameter that names it is not.
    if (const IcsProperty* tzid = first_named(zone.properties, "TZID")) {
      // When two definitions share a TZID, the later one replaces the earlier. The map holds the
      // address of the caller's element, not a copy.
      texts_.insert_or_assign(unescape_ics_text(without_quotes(tzid->value)), &zone);
    }
  }
}

std::expected<ReadingZone, std::string> DocumentZones::of(const IcsTime& time) {
  // A date or a UTC time gets the default zone, kind utc, even if it carries a TZID.
  if (time.date_only || time.utc) {
    return ReadingZone{};
  }
  if (!time.tzid) {
    return ReadingZone{ReadingZone::Kind::machine, {}, nullptr};
  }
  const std::string name(without_quotes(*time.tzid));
  // Asking again for a name returns the same answer, including the same FileZone pointer, so a
  // zone is built once however many times use it. An error is not remembered: the name is resolved
  // anew the next time.
  if (const auto found = resolved_.find(name); found != resolved_.end()) {
    return found->second;
  }
  MIREVAST_TRY(ReadingZone zone, resolve(name));
  return resolved_.emplace(name, std::move(zone)).first->second;
}

std::expected<ReadingZone, std::string> DocumentZones::resolve(const std::string& name) {
  // Only a name that begins with a slash skips the document's definition. If no tail of it is a
  // zone name, it goes through the remaining steps like any other name.
  if (name.starts_with('/')) {
    if (auto zone = zone_after_path(name)) {
      return named(std::move(*zone));
    }
  }
  MIREVAST_TRY(auto own, defined(name));
  if (own) {
    return std::move(*own);
  }
  if (base::is_zone_name(name)) {
    return named(name);
  }
  if (auto windows = base::zone_for_windows_name(name)) {
    return named(std::move(*windows));
  }
  // This catches paths without a leading slash, such as "x/Europe/Berlin". They come last, so a
  // definition in the document or an exact name goes before the tail.
  if (auto zone = zone_after_path(name)) {
    return named(std::move(*zone));
  }
  // The name is kept so that the reader of the event can report which zone was unknown.
  return ReadingZone{ReadingZone::Kind::unknown, name, nullptr};
}

// The document's own zone of that name; none where it defines none with a usable part.
std::expected<std::optional<ReadingZone>, std::string> DocumentZones::defined(
    const std::string& name) {
  const auto text = texts_.find(name);
  if (text == texts_.end()) {
    return std::nullopt;
  }
  std::vector<ZonePart> parts;
  for (const IcsProperties& part : text->second->parts) {
    if (auto read = read_zone_part(part)) {
      parts.push_back(std::move(*read));
    }
  }
  // A definition without a usable part counts as no definition, and resolve() goes on to the
  // database names.
  if (parts.empty()) {
    return std::nullopt;
  }
  auto built = FileZone::build(parts, rules_, budget_);
  if (!built) {
    // Without the engine to step its rules, a zone the database knows by that name is the
    // nearer reading than none.
    if (base::is_zone_name(name)) {
      // resolve() makes the same name check next and so settles on the database's zone.
      return std::nullopt;
    }
    return std::unexpected(std::move(built).error());
  }
  // Each zone sits in its own allocation, because a growing vector would move the zones themselves
  // and leave earlier ReadingZone pointers dangling.
  built_.push_back(std::make_unique<FileZone>(std::move(*built)));
  return ReadingZone{ReadingZone::Kind::file, name, built_.back().get()};
}

std::optional<std::chrono::sys_seconds> place(const ReadingZone& zone,
                                              const base::LocalDateTime& reading) {
  switch (zone.kind) {
    case ReadingZone::Kind::named: {
      const auto instant = base::local_time_to_instant(zone.name, reading);
      return instant ? std::optional(*instant) : std::nullopt;
    }
    case ReadingZone::Kind::file:
      return zone.file->instant_of(reading);
    case ReadingZone::Kind::machine: {
      const auto instant = base::system_local_time_to_instant(reading);
      return instant ? std::optional(*instant) : std::nullopt;
    }
    case ReadingZone::Kind::utc:
    case ReadingZone::Kind::unknown:
      break;
  }
  return base::utc_instant_of(reading);
}

std::optional<std::chrono::sys_seconds> after_length(const ReadingZone& zone,
                                                     std::chrono::sys_seconds start,
                                                     const IcsDuration& length) {
  // Without days the wall clock does not matter. With days it does: one day from 30 March 2024,
  // 12:00 in Berlin (11:00 UTC) ends on 31 March at 12:00 (10:00 UTC), which is 23 hours later.
  if (length.days == 0) {
    return start + length.exact;
  }
  if (length.days > kLongestDays) {
    return std::nullopt;
  }
  auto reading = reading_at(zone, start);
  if (!reading) {
    return std::nullopt;
  }
  using namespace std::chrono;
  // Adding on sys_days carries over month and year ends: 30 January plus 3 days is 2 February. The
  // time of day in the reading stays as it was.
  const year_month_day moved(
      sys_days(year_month_day(year(reading->year), month(reading->month), day(reading->day))) +
      days(length.days));
  reading->year = static_cast<int>(moved.year());
  reading->month = static_cast<unsigned>(moved.month());
  reading->day = static_cast<unsigned>(moved.day());
  const auto end = place(zone, *reading);
  // The exact part is added to the instant, after the days have been placed, so a clock change
  // within it does not alter its length.
  return end ? std::optional(*end + length.exact) : std::nullopt;
}

}  // namespace mirevast::calendar
