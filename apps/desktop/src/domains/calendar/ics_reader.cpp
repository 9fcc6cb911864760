#include "domains/calendar/ics_reader.hpp"

#include <algorithm>
#include <map>
#include <memory>
#include <ranges>
#include <unordered_map>
#include <utility>

#include "base/rfc3339_time.hpp"
#include "base/sha256.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "base/zone_time.hpp"
#include "domains/calendar/file_zones.hpp"
#include "domains/calendar/recurrence.hpp"

namespace mirevast::calendar {

namespace {

using std::chrono::sys_seconds;

constexpr std::chrono::days kWindowBefore(31);
constexpr std::chrono::days kWindowAfter(366);
constexpr std::string_view kContentIdPrefix = "mirevast-content-";

struct IcsParam {
  std::string_view key;
  std::string_view value;
};

// One content line of an open component; views into the unfolded line.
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

// How the readings of one time are placed.
struct ReadingZone {
  enum class Kind { utc, named, file, machine, unknown };
  Kind kind = Kind::utc;
  std::string name;
  const FileZone* file = nullptr;
};

// A completed event with what a series needs of it.
struct ReadEvent {
  EventValues values;
  bool has_uid = true;
  std::string_view start_value;  // as written, for the id of an event without UID
  std::optional<std::string_view> start_tzid;
  IcsTime start;
  ReadingZone start_zone;
  sys_seconds start_instant;
  std::optional<std::chrono::seconds> length;
  std::optional<std::string_view> rule;  // RRULE
  std::vector<sys_seconds> added;        // RDATE
  std::vector<sys_seconds> excluded;     // EXDATE
  std::optional<sys_seconds> recurrence_id;
  bool cancelled = false;
  bool unknown_zone = false;
};

bool same_ascii_letters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

bool starts_with_ascii_letters(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && same_ascii_letters(text.substr(0, prefix.size()), prefix);
}

void collect_line(std::vector<std::string>& lines, std::string_view line) {
  if (line.empty()) {
    return;
  }
  if ((line.front() == ' ' || line.front() == '\t') && !lines.empty()) {
    lines.back().append(line.substr(1));
    return;
  }
  lines.emplace_back(line);
}

// CR LF and bare LF end lines; empty lines vanish without breaking a fold.
std::vector<std::string> unfolded_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r' && end < text.size()) {
      line.remove_suffix(1);
    }
    collect_line(lines, line);
    start = end + 1;
  }
  return lines;
}

// The first of the characters outside a double-quoted stretch: a parameter value such as
// TZID="(UTC+01:00) Amsterdam, Berlin" holds a colon and commas that end nothing.
std::size_t find_unquoted(std::string_view text, std::string_view characters) {
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      quoted = !quoted;
    } else if (!quoted && characters.find(text[i]) != std::string_view::npos) {
      return i;
    }
  }
  return std::string_view::npos;
}

void add_property(IcsProperties& properties, std::string_view line) {
  const std::size_t colon = find_unquoted(line, ":");
  if (colon == std::string_view::npos) {
    return;
  }
  IcsProperty property;
  property.value = line.substr(colon + 1);
  std::string_view head = line.substr(0, colon);
  std::size_t semicolon = find_unquoted(head, ";");
  property.name = head.substr(0, semicolon);
  while (semicolon != std::string_view::npos) {
    head.remove_prefix(semicolon + 1);
    semicolon = find_unquoted(head, ";");
    const std::string_view piece = head.substr(0, semicolon);
    if (const std::size_t equals = piece.find('='); equals != std::string_view::npos) {
      property.params.push_back({piece.substr(0, equals), piece.substr(equals + 1)});
    }
  }
  properties.push_back(std::move(property));
}

bool is_line(std::string_view line, std::string_view text) {
  return same_ascii_letters(line, text);
}

bool is_zone_part_line(std::string_view line, std::string_view verb) {
  return is_line(line, std::string(verb) + ":STANDARD") ||
         is_line(line, std::string(verb) + ":DAYLIGHT");
}

// The events and zones of the document. A component inside an event (an alarm) is skipped
// whole; an event opened inside another discards the first.
IcsComponents read_components(const std::vector<std::string>& lines) {
  IcsComponents found;
  std::optional<IcsProperties> event;
  int nested = 0;
  std::optional<ZoneText> zone;
  std::optional<IcsProperties> part;
  for (const std::string& line : lines) {
    if (is_line(line, "BEGIN:VEVENT")) {
      event.emplace();
      nested = 0;
    } else if (event) {
      if (is_line(line, "END:VEVENT")) {
        found.events.push_back(std::move(*event));
        event.reset();
      } else if (starts_with_ascii_letters(line, "BEGIN:")) {
        ++nested;
      } else if (starts_with_ascii_letters(line, "END:")) {
        nested = std::max(0, nested - 1);
      } else if (nested == 0) {
        add_property(*event, line);
      }
    } else if (zone) {
      if (is_line(line, "END:VTIMEZONE")) {
        found.zones.push_back(std::move(*zone));
        zone.reset();
        part.reset();
      } else if (is_zone_part_line(line, "BEGIN")) {
        part.emplace();
      } else if (part && is_zone_part_line(line, "END")) {
        zone->parts.push_back(std::move(*part));
        part.reset();
      } else {
        add_property(part ? *part : zone->properties, line);
      }
    } else if (is_line(line, "BEGIN:VTIMEZONE")) {
      zone.emplace();
    }
  }
  return found;
}

const IcsProperty* first_named(const IcsProperties& properties, std::string_view name) {
  const auto found = std::ranges::find_if(
      properties, [&](const IcsProperty& p) { return same_ascii_letters(p.name, name); });
  return found == properties.end() ? nullptr : &*found;
}

std::optional<std::string_view> first_param(const IcsProperty& property, std::string_view key) {
  for (const IcsParam& param : property.params) {
    if (same_ascii_letters(param.key, key)) {
      return param.value;
    }
  }
  return std::nullopt;
}

std::string_view without_quotes(std::string_view text) {
  while (!text.empty() && text.front() == '"') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == '"') {
    text.remove_suffix(1);
  }
  return text;
}

bool all_digits(std::string_view text) {
  return std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

unsigned number_at(std::string_view text, std::size_t from, std::size_t count) {
  unsigned value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return value;
}

std::optional<IcsTime> read_date(std::string_view value) {
  if (value.size() != 8 || !all_digits(value)) {
    return std::nullopt;
  }
  IcsTime time;
  time.local = {static_cast<int>(number_at(value, 0, 4)), number_at(value, 4, 2),
                number_at(value, 6, 2)};
  time.date_only = true;
  if (!base::is_valid_local_time(time.local)) {
    return std::nullopt;
  }
  return time;
}

std::optional<IcsTime> read_date_time(const IcsProperty& property, std::string_view value) {
  const bool shaped = value.size() >= 15 && value[8] == 'T' && all_digits(value.substr(0, 8)) &&
                      all_digits(value.substr(9, 6));
  if (!shaped) {
    return std::nullopt;
  }
  IcsTime time;
  time.local = {static_cast<int>(number_at(value, 0, 4)),
                number_at(value, 4, 2),
                number_at(value, 6, 2),
                number_at(value, 9, 2),
                number_at(value, 11, 2),
                number_at(value, 13, 2)};
  if (!base::is_valid_local_time(time.local)) {
    return std::nullopt;
  }
  time.utc = value.back() == 'Z';
  time.tzid = first_param(property, "TZID");
  return time;
}

// One value of the property: a date, or a date and time.
std::optional<IcsTime> read_time_value(const IcsProperty& property, std::string_view value) {
  value = base::trim_white_space(value);
  if (const auto kind = first_param(property, "VALUE"); kind && same_ascii_letters(*kind, "DATE")) {
    return read_date(value);
  }
  if (value.size() == 8) {
    return read_date(value);
  }
  return read_date_time(property, value);
}

// A length as RFC 5545 writes it ("P1D", "PT1H30M", "P0DT1H0M0S", "P2W"); none for a
// negative or unreadable one.
std::optional<std::chrono::seconds> read_duration(std::string_view value) {
  value = base::trim_white_space(value);
  if (!value.empty() && value.front() == '+') {
    value.remove_prefix(1);
  }
  if (value.size() < 3 || value.front() != 'P') {
    return std::nullopt;
  }
  value.remove_prefix(1);
  std::int64_t total = 0;
  bool in_time = false;
  bool any = false;
  std::int64_t number = -1;
  for (const char c : value) {
    if (c >= '0' && c <= '9') {
      number = (number < 0 ? 0 : number) * 10 + (c - '0');
      if (number > 100'000'000) {
        return std::nullopt;
      }
      continue;
    }
    if (c == 'T' && number < 0 && !in_time) {
      in_time = true;
      continue;
    }
    std::int64_t unit = 0;
    if (!in_time && c == 'W') {
      unit = 7 * 86400;
    } else if (!in_time && c == 'D') {
      unit = 86400;
    } else if (in_time && c == 'H') {
      unit = 3600;
    } else if (in_time && c == 'M') {
      unit = 60;
    } else if (in_time && c == 'S') {
      unit = 1;
    }
    if (unit == 0 || number < 0) {
      return std::nullopt;
    }
    total += number * unit;
    number = -1;
    any = true;
  }
  if (!any || number >= 0) {
    return std::nullopt;
  }
  return std::chrono::seconds(total);
}

std::optional<std::int64_t> read_offset(std::string_view value) {
  value = base::trim_white_space(value);
  if ((value.size() != 5 && value.size() != 7) || (value[0] != '+' && value[0] != '-') ||
      !all_digits(value.substr(1))) {
    return std::nullopt;
  }
  const std::int64_t seconds = number_at(value, 1, 2) * 3600 + number_at(value, 3, 2) * 60 +
                               (value.size() == 7 ? number_at(value, 5, 2) : 0);
  return value[0] == '-' ? -seconds : seconds;
}

std::optional<ZonePart> read_zone_part(const IcsProperties& properties) {
  const IcsProperty* start = first_named(properties, "DTSTART");
  const IcsProperty* from = first_named(properties, "TZOFFSETFROM");
  const IcsProperty* to = first_named(properties, "TZOFFSETTO");
  if (start == nullptr || from == nullptr || to == nullptr) {
    return std::nullopt;
  }
  const auto first = read_time_value(*start, start->value);
  const auto offset_from = read_offset(from->value);
  const auto offset_to = read_offset(to->value);
  if (!first || !offset_from || !offset_to) {
    return std::nullopt;
  }
  ZonePart part{first->local, *offset_from, *offset_to, std::nullopt, {}};
  for (const IcsProperty& property : properties) {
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

// The zones a document's times name, each resolved once.
class DocumentZones {
 public:
  DocumentZones(const std::vector<ZoneText>& zones, const platform::SeriesRules& rules,
                SeriesBudget& budget)
      : rules_(rules), budget_(budget) {
    for (const ZoneText& zone : zones) {
      // A TZID property is text, its commas escaped; the parameter that names it is not.
      if (const IcsProperty* tzid = first_named(zone.properties, "TZID")) {
        texts_.insert_or_assign(unescape_ics_text(without_quotes(tzid->value)), &zone);
      }
    }
  }

  std::expected<ReadingZone, std::string> of(const IcsTime& time) {
    if (time.date_only || time.utc) {
      return ReadingZone{};
    }
    if (!time.tzid) {
      return ReadingZone{ReadingZone::Kind::machine, {}, nullptr};
    }
    const std::string name(without_quotes(*time.tzid));
    if (const auto found = resolved_.find(name); found != resolved_.end()) {
      return found->second;
    }
    MIREVAST_TRY(ReadingZone zone, resolve(name));
    return resolved_.emplace(name, std::move(zone)).first->second;
  }

 private:
  std::expected<ReadingZone, std::string> resolve(const std::string& name) {
    if (base::is_zone_name(name)) {
      return ReadingZone{ReadingZone::Kind::named, name, nullptr};
    }
    if (auto windows = base::zone_for_windows_name(name)) {
      return ReadingZone{ReadingZone::Kind::named, std::move(*windows), nullptr};
    }
    // "/freeassociation.sourceforge.net/Europe/Berlin", "/mozilla.org/20050126_1/Europe/Berlin":
    // a writer's path before the zone's name.
    for (std::size_t slash = name.find('/'); slash != std::string::npos;
         slash = name.find('/', slash + 1)) {
      const std::string rest = name.substr(slash + 1);
      if (base::is_zone_name(rest)) {
        return ReadingZone{ReadingZone::Kind::named, rest, nullptr};
      }
    }
    const auto text = texts_.find(name);
    if (text == texts_.end()) {
      return ReadingZone{ReadingZone::Kind::unknown, {}, nullptr};
    }
    std::vector<ZonePart> parts;
    for (const IcsProperties& part : text->second->parts) {
      if (auto read = read_zone_part(part)) {
        parts.push_back(std::move(*read));
      }
    }
    if (parts.empty()) {
      return ReadingZone{ReadingZone::Kind::unknown, {}, nullptr};
    }
    MIREVAST_TRY(FileZone built, FileZone::build(parts, rules_, budget_));
    built_.push_back(std::make_unique<FileZone>(std::move(built)));
    return ReadingZone{ReadingZone::Kind::file, name, built_.back().get()};
  }

  const platform::SeriesRules& rules_;
  SeriesBudget& budget_;
  std::unordered_map<std::string, const ZoneText*> texts_;
  std::unordered_map<std::string, ReadingZone> resolved_;
  std::vector<std::unique_ptr<FileZone>> built_;
};

std::optional<sys_seconds> place(const ReadingZone& zone, const base::LocalDateTime& reading) {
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

std::optional<std::string> unescaped_value(const IcsProperties& properties, std::string_view name) {
  const IcsProperty* found = first_named(properties, name);
  return found ? std::optional(unescape_ics_text(found->value)) : std::nullopt;
}

bool is_cancelled(const IcsProperties& properties) {
  const IcsProperty* status = first_named(properties, "STATUS");
  return status != nullptr &&
         same_ascii_letters(base::trim_white_space(status->value), "CANCELLED");
}

// Reads one event; none when it has no usable start.
class EventReader {
 public:
  explicit EventReader(DocumentZones& zones) : zones_(zones) {}

  std::expected<std::optional<ReadEvent>, std::string> read(const IcsProperties& properties) {
    const IcsProperty* start = first_named(properties, "DTSTART");
    if (start == nullptr) {
      return std::nullopt;
    }
    const auto starts = read_time_value(*start, start->value);
    if (!starts) {
      return std::nullopt;
    }
    ReadEvent event;
    event.start = *starts;
    MIREVAST_TRY(event.start_zone, zones_.of(*starts));
    const auto start_instant = place(event.start_zone, starts->local);
    const auto start_text = start_instant ? base::utc_instant_text(*start_instant) : std::nullopt;
    if (!start_text) {
      return std::nullopt;
    }
    event.start_instant = *start_instant;
    event.start_value = base::trim_white_space(start->value);
    event.start_tzid = starts->tzid;
    event.unknown_zone = event.start_zone.kind == ReadingZone::Kind::unknown;
    event.values.starts_at = *start_text;
    event.values.all_day = starts->date_only;
    MIREVAST_TRY(read_end(properties, event));
    if (const IcsProperty* uid = first_named(properties, "UID")) {
      event.values.uid = std::string(uid->value);
    } else {
      event.has_uid = false;
    }
    event.values.summary = unescaped_value(properties, "SUMMARY").value_or("");
    event.values.description = unescaped_value(properties, "DESCRIPTION");
    event.values.location = unescaped_value(properties, "LOCATION");
    event.cancelled = is_cancelled(properties);
    if (const IcsProperty* rule = first_named(properties, "RRULE")) {
      event.rule = base::trim_white_space(rule->value);
    }
    if (const IcsProperty* recurrence = first_named(properties, "RECURRENCE-ID")) {
      // Which occurrence it replaces must be known, or it would stand for the series itself.
      MIREVAST_TRY(event.recurrence_id, instant_of_value(*recurrence, recurrence->value, event));
      if (!event.recurrence_id) {
        return std::nullopt;
      }
    }
    for (const IcsProperty& property : properties) {
      const bool adds = same_ascii_letters(property.name, "RDATE");
      if (adds || same_ascii_letters(property.name, "EXDATE")) {
        MIREVAST_TRY(read_dates(property, event, adds ? event.added : event.excluded));
      }
    }
    return event;
  }

 private:
  // DTEND, else DURATION: the end, and the length each occurrence of a series takes.
  std::expected<void, std::string> read_end(const IcsProperties& properties, ReadEvent& event) {
    if (const IcsProperty* end = first_named(properties, "DTEND")) {
      const auto ends = read_time_value(*end, end->value);
      if (!ends) {
        return {};
      }
      MIREVAST_TRY(const ReadingZone zone, zones_.of(*ends));
      const auto end_instant = place(zone, ends->local);
      event.values.ends_at = end_instant ? base::utc_instant_text(*end_instant) : std::nullopt;
      if (event.values.ends_at) {
        event.length = *end_instant - event.start_instant;
        event.unknown_zone = event.unknown_zone || zone.kind == ReadingZone::Kind::unknown;
      }
      return {};
    }
    if (const IcsProperty* duration = first_named(properties, "DURATION")) {
      event.length = read_duration(duration->value);
      if (event.length) {
        event.values.ends_at = base::utc_instant_text(event.start_instant + *event.length);
      }
    }
    return {};
  }

  // A time of the series: a day on a series of times is that day at the series' time of day.
  std::expected<std::optional<sys_seconds>, std::string> instant_of_value(
      const IcsProperty& property, std::string_view value, const ReadEvent& event) {
    auto time = read_time_value(property, value);
    if (!time) {
      return std::nullopt;
    }
    if (time->date_only && !event.start.date_only) {
      const base::LocalDateTime day = time->local;
      time = event.start;
      time->local.year = day.year;
      time->local.month = day.month;
      time->local.day = day.day;
    }
    MIREVAST_TRY(const ReadingZone zone, zones_.of(*time));
    return place(zone, time->local);
  }

  // RDATE and EXDATE: a list of times, a period giving its start.
  std::expected<void, std::string> read_dates(const IcsProperty& property, const ReadEvent& event,
                                              std::vector<sys_seconds>& into) {
    for (const auto piece : std::views::split(property.value, ',')) {
      const std::string_view value(piece);
      MIREVAST_TRY(const auto instant,
                   instant_of_value(property, value.substr(0, value.find('/')), event));
      if (instant) {
        into.push_back(*instant);
      }
    }
    return {};
  }

  DocumentZones& zones_;
};

// An id for an event its writer gave none: its start and title, and how many equal ones came
// before it, so that reading the same document again gives the same ids.
class ContentIds {
 public:
  std::string id_of(const ReadEvent& event) {
    std::string content(event.start_value);
    content += '\x1f';
    content += event.start_tzid.value_or("");
    content += '\x1f';
    content += event.values.summary;
    std::string id = std::string(kContentIdPrefix) + base::sha256_hex(content).substr(0, 32);
    const int seen = ++seen_[id];
    if (seen > 1) {
      id += "-" + std::to_string(seen);
    }
    return id;
  }

 private:
  std::unordered_map<std::string, int> seen_;
};

// The events of one UID: the series (or single event) and the events that replace one of its
// occurrences.
struct EventGroup {
  std::optional<ReadEvent> master;
  std::vector<ReadEvent> overrides;
};

std::vector<EventGroup> grouped_by_uid(std::vector<ReadEvent> events) {
  std::vector<EventGroup> groups;
  std::unordered_map<std::string, std::size_t> by_uid;
  for (ReadEvent& event : events) {
    const auto [slot, fresh] = by_uid.try_emplace(event.values.uid, groups.size());
    if (fresh) {
      groups.emplace_back();
    }
    EventGroup& group = groups[slot->second];
    if (event.recurrence_id) {
      group.overrides.push_back(std::move(event));
    } else {
      group.master = std::move(event);  // the same UID twice: the later one
    }
  }
  return groups;
}

class Emitter {
 public:
  Emitter(const platform::SeriesRules& rules, const RecurrenceWindow& window, SeriesBudget& budget,
          IcsReading& out)
      : rules_(rules), window_(window), budget_(budget), out_(out) {}

  std::expected<void, std::string> emit(EventGroup& group) {
    if (!group.master) {
      emit_apart(group.overrides);
      return {};
    }
    ReadEvent& master = *group.master;
    if (master.cancelled) {
      return {};
    }
    if (!master.rule && master.added.empty()) {
      emit_single(master, group.overrides);
      return {};
    }
    return emit_series(master, group.overrides);
  }

 private:
  void push(const ReadEvent& from, EventValues values) {
    out_.notes.read_as_utc += from.unknown_zone ? 1 : 0;
    out_.events.push_back(std::move(values));
  }

  // Replacements whose event is not in the document stand on their own.
  void emit_apart(const std::vector<ReadEvent>& overrides) {
    for (const ReadEvent& event : overrides) {
      const auto original = base::utc_instant_text(*event.recurrence_id);
      if (!event.cancelled && original) {
        EventValues values = event.values;
        values.uid += "#" + *original;
        push(event, std::move(values));
      }
    }
  }

  void emit_single(const ReadEvent& event, std::vector<ReadEvent>& overrides) {
    const auto own = std::ranges::find_if(overrides.rbegin(), overrides.rend(), [&](auto& o) {
      return *o.recurrence_id == event.start_instant;
    });
    if (own == overrides.rend()) {
      push(event, event.values);
    } else if (!own->cancelled) {
      EventValues values = own->values;
      values.uid = event.values.uid;
      push(*own, std::move(values));
    }
    std::erase_if(overrides,
                  [&](const ReadEvent& o) { return *o.recurrence_id == event.start_instant; });
    emit_apart(overrides);
  }

  bool in_window(sys_seconds instant) const {
    return instant >= window_.from && instant <= window_.to;
  }

  std::expected<void, std::string> emit_series(ReadEvent& master,
                                               const std::vector<ReadEvent>& overrides) {
    // By the start the series gives each occurrence; the event it is shown as.
    std::map<sys_seconds, const ReadEvent*> occurrences;
    if (master.rule) {
      const ReadingZone& zone = master.start_zone;
      MIREVAST_TRY(const SeriesWalk walk,
                   walk_series(
                       rules_, *master.rule, master.start.local, master.start.date_only,
                       [&zone](const base::LocalDateTime& reading) { return place(zone, reading); },
                       window_, budget_));
      if (walk.outcome == SeriesWalk::Outcome::too_dense) {
        out_.notes.skipped_series.push_back(master.values.summary);
        return {};
      }
      if (walk.outcome == SeriesWalk::Outcome::unreadable && master.added.empty()) {
        // A rule that cannot be read leaves the first occurrence under the event's own UID.
        push(master, master.values);
        return {};
      }
      for (const Occurrence& occurrence : walk.occurrences) {
        occurrences.emplace(occurrence.start, &master);
      }
    }
    for (const sys_seconds start : master.added) {
      if (in_window(start)) {
        occurrences.emplace(start, &master);
      }
    }
    occurrences.emplace(master.start_instant, &master);
    std::ranges::sort(master.excluded);
    std::erase_if(occurrences, [&](const auto& entry) {
      return !in_window(entry.first) || std::ranges::binary_search(master.excluded, entry.first);
    });
    for (const ReadEvent& replacement : overrides) {
      occurrences.erase(*replacement.recurrence_id);
      if (!replacement.cancelled && in_window(replacement.start_instant)) {
        occurrences[*replacement.recurrence_id] = &replacement;
      }
    }
    if (occurrences.size() > budget_.limits().occurrences_per_series ||
        !budget_.take_occurrences(occurrences.size())) {
      out_.notes.skipped_series.push_back(master.values.summary);
      return {};
    }
    emit_occurrences(master, occurrences);
    return {};
  }

  void emit_occurrences(const ReadEvent& master,
                        const std::map<sys_seconds, const ReadEvent*>& occurrences) {
    struct Shown {
      sys_seconds start;
      const ReadEvent* event;
      EventValues values;
    };
    std::vector<Shown> shown;
    shown.reserve(occurrences.size());
    for (const auto& [original, event] : occurrences) {
      const auto original_text = base::utc_instant_text(original);
      if (!original_text) {
        continue;
      }
      Shown entry{event->start_instant, event, event->values};
      entry.values.uid = master.values.uid + "#" + *original_text;
      if (event == &master) {
        entry.start = original;
        entry.values.starts_at = *original_text;
        entry.values.ends_at =
            master.length ? base::utc_instant_text(original + *master.length) : std::nullopt;
      }
      shown.push_back(std::move(entry));
    }
    std::ranges::stable_sort(shown, {}, &Shown::start);
    for (Shown& entry : shown) {
      push(*entry.event, std::move(entry.values));
    }
  }

  const platform::SeriesRules& rules_;
  const RecurrenceWindow& window_;
  SeriesBudget& budget_;
  IcsReading& out_;
};

RecurrenceWindow window_around(sys_seconds now) {
  const auto day = std::chrono::floor<std::chrono::days>(now);
  return {day - kWindowBefore, day + kWindowAfter + std::chrono::days(1) - std::chrono::seconds(1)};
}

}  // namespace

std::string unescape_ics_text(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    if (c != '\\' || i + 1 == value.size()) {
      out += c;
      continue;
    }
    const char next = value[i + 1];
    if (next == 'n' || next == 'N') {
      out += '\n';
      ++i;
    } else if (next == ',' || next == ';' || next == '\\') {
      out += next;
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

std::expected<IcsReading, std::string> parse_ics(const platform::SeriesRules& rules,
                                                 std::string_view text) {
  return parse_ics(
      rules, text,
      std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()));
}

std::expected<IcsReading, std::string> parse_ics(const platform::SeriesRules& rules,
                                                 std::string_view text, sys_seconds now,
                                                 const SeriesLimits& limits) {
  const std::vector<std::string> lines = unfolded_lines(text);
  const IcsComponents components = read_components(lines);
  SeriesBudget budget(limits);
  DocumentZones zones(components.zones, rules, budget);
  EventReader reader(zones);
  ContentIds content_ids;
  std::vector<ReadEvent> events;
  for (const IcsProperties& properties : components.events) {
    MIREVAST_TRY(auto event, reader.read(properties));
    if (event) {
      if (!event->has_uid) {
        event->values.uid = content_ids.id_of(*event);
      }
      events.push_back(std::move(*event));
    }
  }
  IcsReading reading;
  const RecurrenceWindow window = window_around(now);
  Emitter emitter(rules, window, budget, reading);
  for (EventGroup& group : grouped_by_uid(std::move(events))) {
    MIREVAST_TRY(emitter.emit(group));
  }
  return reading;
}

}  // namespace mirevast::calendar
