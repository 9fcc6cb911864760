#include "domains/calendar/ics_reader.hpp"

#include <algorithm>
#include <chrono>
#include <unordered_map>
#include <utility>

#include "base/rfc3339_time.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "base/zone_time.hpp"
#include "domains/calendar/recurrence.hpp"

namespace mirevast::calendar {

namespace {

struct IcsParam {
  std::string_view key;
  std::string_view value;
};

// One content line of an open event; views into the unfolded line.
struct IcsProperty {
  std::string_view name;
  std::vector<IcsParam> params;
  std::string_view value;
};

using IcsProperties = std::vector<IcsProperty>;

// A DTSTART or DTEND as written: the clock reading and what it is a reading of.
struct IcsTime {
  base::LocalDateTime local;
  bool date_only = false;
  bool utc = false;
  std::optional<std::string_view> tzid;
};

// A completed event with what deciding between two of one UID needs, and its series rule.
struct ReadEvent {
  EventValues values;
  bool has_recurrence_id = false;
  std::optional<std::chrono::seconds> length;  // DTEND minus DTSTART
  std::optional<std::string_view> rule;        // RRULE, with `start` as read
  std::optional<IcsTime> start;
};

bool same_ascii_letters(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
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

std::optional<IcsProperty> read_property(std::string_view line) {
  const std::size_t colon = line.find(':');
  if (colon == std::string_view::npos) {
    return std::nullopt;
  }
  IcsProperty property;
  property.value = line.substr(colon + 1);
  std::string_view head = line.substr(0, colon);
  std::size_t semicolon = head.find(';');
  property.name = head.substr(0, semicolon);
  while (semicolon != std::string_view::npos) {
    head.remove_prefix(semicolon + 1);
    semicolon = head.find(';');
    const std::string_view piece = head.substr(0, semicolon);
    if (const std::size_t equals = piece.find('='); equals != std::string_view::npos) {
      property.params.push_back({piece.substr(0, equals), piece.substr(equals + 1)});
    }
  }
  return property;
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

std::optional<IcsTime> read_ics_time(const IcsProperty& property) {
  const std::string_view value = base::trim_white_space(property.value);
  if (const auto kind = first_param(property, "VALUE"); kind && same_ascii_letters(*kind, "DATE")) {
    return read_date(value);
  }
  if (value.size() == 8) {
    return read_date(value);
  }
  return read_date_time(property, value);
}

std::string without_quotes(std::string_view text) {
  while (!text.empty() && text.front() == '"') {
    text.remove_prefix(1);
  }
  while (!text.empty() && text.back() == '"') {
    text.remove_suffix(1);
  }
  return std::string(text);
}

// A named zone: the IANA name, else the Windows name's zone; none when neither is known.
std::optional<std::chrono::sys_seconds> in_named_zone(std::string_view tzid,
                                                      const base::LocalDateTime& local) {
  const std::string name = without_quotes(tzid);
  std::optional<std::string> zone;
  if (base::is_zone_name(name)) {
    zone = name;
  } else {
    zone = base::zone_for_windows_name(name);
  }
  if (!zone) {
    return std::nullopt;
  }
  const auto instant = base::local_time_to_instant(*zone, local);
  return instant ? std::optional(*instant) : std::nullopt;
}

std::chrono::sys_seconds as_utc(const base::LocalDateTime& local) {
  return std::chrono::sys_days(std::chrono::year_month_day{std::chrono::year{local.year},
                                                           std::chrono::month{local.month},
                                                           std::chrono::day{local.day}}) +
         std::chrono::hours(local.hour) + std::chrono::minutes(local.minute) +
         std::chrono::seconds(local.second);
}

// A reading placed the way `time` says: all-day dates and "Z" times as UTC, a zone's reading
// in that zone, a reading with neither in the machine's own zone.
std::optional<std::chrono::sys_seconds> place(const IcsTime& time,
                                              const base::LocalDateTime& local) {
  if (time.date_only) {
    return as_utc({local.year, local.month, local.day});
  }
  if (time.utc) {
    return as_utc(local);
  }
  if (time.tzid) {
    if (auto instant = in_named_zone(*time.tzid, local)) {
      return instant;
    }
    // A zone nobody knows: the clock reading is kept as UTC.
    return as_utc(local);
  }
  const auto system = base::system_local_time_to_instant(local);
  return system ? std::optional(*system) : std::nullopt;
}

std::optional<std::string> stored_text(const IcsTime& time) {
  const auto instant = place(time, time.local);
  return instant ? base::utc_instant_text(*instant) : std::nullopt;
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

std::optional<ReadEvent> complete_event(const IcsProperties& properties) {
  const IcsProperty* uid = first_named(properties, "UID");
  const IcsProperty* start = first_named(properties, "DTSTART");
  if (uid == nullptr || start == nullptr || is_cancelled(properties)) {
    return std::nullopt;
  }
  const auto starts = read_ics_time(*start);
  const auto start_text = starts ? stored_text(*starts) : std::nullopt;
  if (!start_text) {
    return std::nullopt;
  }
  ReadEvent event;
  event.values.uid = std::string(uid->value);
  event.values.starts_at = *start_text;
  event.values.all_day = starts->date_only;
  if (const IcsProperty* end = first_named(properties, "DTEND")) {
    if (const auto ends = read_ics_time(*end)) {
      event.values.ends_at = stored_text(*ends);
      const auto from = place(*starts, starts->local);
      const auto to = place(*ends, ends->local);
      if (event.values.ends_at && from && to) {
        event.length = *to - *from;
      }
    }
  }
  event.values.summary = unescaped_value(properties, "SUMMARY").value_or("");
  event.values.description = unescaped_value(properties, "DESCRIPTION");
  event.values.location = unescaped_value(properties, "LOCATION");
  event.has_recurrence_id = first_named(properties, "RECURRENCE-ID") != nullptr;
  if (const IcsProperty* rule = first_named(properties, "RRULE")) {
    event.start = starts;
    event.rule = base::trim_white_space(rule->value);
  }
  return event;
}

// One event per UID: the series itself (no RECURRENCE-ID) when the document has it, else the
// last one; in the order the kept events stand.
std::vector<ReadEvent> one_per_uid(std::vector<ReadEvent> events) {
  std::unordered_map<std::string, std::size_t> kept;
  std::vector<bool> keep(events.size(), false);
  for (std::size_t i = 0; i < events.size(); ++i) {
    const auto [slot, fresh] = kept.try_emplace(events[i].values.uid, i);
    if (!fresh && (events[i].has_recurrence_id && !events[slot->second].has_recurrence_id)) {
      continue;
    }
    keep[slot->second] = false;
    slot->second = i;
    keep[i] = true;
  }
  std::vector<ReadEvent> result;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (keep[i]) {
      result.push_back(std::move(events[i]));
    }
  }
  return result;
}

// A series as its occurrences near `now`, each its own event with the start in its UID; a rule
// that cannot be read leaves the first occurrence alone.
std::expected<void, std::string> add_occurrences(const platform::SeriesRules& rules,
                                                 ReadEvent& series, std::chrono::sys_seconds now,
                                                 std::vector<EventValues>& out) {
  const IcsTime& first = *series.start;
  const RecurrenceWindow window{now - std::chrono::days(31), now + std::chrono::days(366)};
  MIREVAST_TRY(
      const auto starts,
      occurrence_starts(
          rules, *series.rule, first.local, first.date_only,
          [&first](const base::LocalDateTime& local) { return place(first, local); }, window));
  if (!starts) {
    out.push_back(std::move(series.values));
    return {};
  }
  for (const auto instant : *starts) {
    const auto start_text = base::utc_instant_text(instant);
    if (!start_text) {
      continue;
    }
    EventValues occurrence = series.values;
    occurrence.uid += "#" + *start_text;
    occurrence.starts_at = *start_text;
    occurrence.ends_at =
        series.length ? base::utc_instant_text(instant + *series.length) : std::nullopt;
    out.push_back(std::move(occurrence));
  }
  return {};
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

std::expected<std::vector<EventValues>, std::string> parse_ics(const platform::SeriesRules& rules,
                                                               std::string_view text) {
  return parse_ics(
      rules, text,
      std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()));
}

std::expected<std::vector<EventValues>, std::string> parse_ics(const platform::SeriesRules& rules,
                                                               std::string_view text,
                                                               std::chrono::sys_seconds now) {
  const std::vector<std::string> lines = unfolded_lines(text);
  std::vector<ReadEvent> events;
  std::optional<IcsProperties> open;
  for (const std::string& line : lines) {
    if (line.size() == 12 && same_ascii_letters(line, "BEGIN:VEVENT")) {
      open.emplace();
    } else if (line.size() == 10 && same_ascii_letters(line, "END:VEVENT")) {
      if (open) {
        if (auto event = complete_event(*open)) {
          events.push_back(std::move(*event));
        }
        open.reset();
      }
    } else if (open) {
      if (auto property = read_property(line)) {
        open->push_back(std::move(*property));
      }
    }
  }
  std::vector<EventValues> result;
  for (ReadEvent& event : one_per_uid(std::move(events))) {
    if (event.rule) {
      MIREVAST_TRY(add_occurrences(rules, event, now, result));
    } else {
      result.push_back(std::move(event.values));
    }
  }
  return result;
}

}  // namespace mirevast::calendar
