#include "domains/calendar/ics_reader.hpp"

#include <algorithm>
#include <map>
#include <ranges>
#include <unordered_map>
#include <utility>

#include "base/rfc3339_time.hpp"
#include "base/sha256.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "domains/calendar/document_zones.hpp"
#include "domains/calendar/ics_duration.hpp"
#include "domains/calendar/recurrence.hpp"

namespace mirevast::calendar {

namespace {

using std::chrono::sys_seconds;

constexpr std::chrono::days kWindowBefore(31);
constexpr std::chrono::days kWindowAfter(366);
constexpr std::string_view kContentIdPrefix = "mirevast-content-";

// An occurrence an RDATE adds; a period (VALUE=PERIOD) brings its own end.
struct AddedDate {
  sys_seconds start;
  std::optional<sys_seconds> end;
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
  std::optional<IcsDuration> length;
  std::optional<std::string_view> rule;  // RRULE
  std::vector<AddedDate> added;          // RDATE
  std::vector<sys_seconds> excluded;     // EXDATE
  std::optional<sys_seconds> recurrence_id;
  bool cancelled = false;
  std::vector<std::string> unknown_zones;  // of its start and end, read as UTC
};

std::optional<std::string> unescaped_value(const IcsProperties& properties, std::string_view name) {
  const IcsProperty* found = first_named(properties, name);
  return found ? std::optional(unescape_ics_text(found->value)) : std::nullopt;
}

bool is_cancelled(const IcsProperties& properties) {
  const IcsProperty* status = first_named(properties, "STATUS");
  return status != nullptr &&
         same_ascii_letters(base::trim_white_space(status->value), "CANCELLED");
}

bool is_length(std::string_view value) {
  value = base::trim_white_space(value);
  return value.starts_with('P') || value.starts_with("+P");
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
    note_zone(event, event.start_zone);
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
      if (same_ascii_letters(property.name, "RDATE")) {
        MIREVAST_TRY(read_added(property, event));
      } else if (same_ascii_letters(property.name, "EXDATE")) {
        MIREVAST_TRY(read_excluded(property, event));
      }
    }
    return event;
  }

 private:
  static void note_zone(ReadEvent& event, const ReadingZone& zone) {
    if (zone.kind == ReadingZone::Kind::unknown &&
        std::ranges::find(event.unknown_zones, zone.name) == event.unknown_zones.end()) {
      event.unknown_zones.push_back(zone.name);
    }
  }

  // DTEND, else DURATION: the end, and the length each occurrence of a series takes.
  std::expected<void, std::string> read_end(const IcsProperties& properties, ReadEvent& event) {
    std::optional<sys_seconds> end;
    if (const IcsProperty* dtend = first_named(properties, "DTEND")) {
      const auto ends = read_time_value(*dtend, dtend->value);
      if (!ends) {
        return {};
      }
      MIREVAST_TRY(const ReadingZone zone, zones_.of(*ends));
      end = place(zone, ends->local);
      if (end) {
        event.length = IcsDuration{0, *end - event.start_instant};
        note_zone(event, zone);
      }
    } else if (const IcsProperty* duration = first_named(properties, "DURATION")) {
      event.length = read_ics_duration(duration->value);
      if (event.length) {
        end = after_length(event.start_zone, event.start_instant, *event.length);
      }
    }
    event.values.ends_at = end ? base::utc_instant_text(*end) : std::nullopt;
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

  // RDATE: a list of times, or of periods whose end is a time or a length from their start.
  std::expected<void, std::string> read_added(const IcsProperty& property, ReadEvent& event) {
    for (const auto piece : std::views::split(property.value, ',')) {
      const std::string_view value(piece);
      const std::size_t slash = value.find('/');
      MIREVAST_TRY(const auto start, instant_of_value(property, value.substr(0, slash), event));
      if (!start) {
        continue;
      }
      AddedDate added{*start, std::nullopt};
      if (slash != std::string_view::npos) {
        const std::string_view end = value.substr(slash + 1);
        if (is_length(end)) {
          if (const auto length = read_ics_duration(end)) {
            added.end = after_length(event.start_zone, *start, *length);
          }
        } else {
          MIREVAST_TRY(added.end, instant_of_value(property, end, event));
        }
      }
      event.added.push_back(added);
    }
    return {};
  }

  std::expected<void, std::string> read_excluded(const IcsProperty& property, ReadEvent& event) {
    for (const auto piece : std::views::split(property.value, ',')) {
      MIREVAST_TRY(const auto instant, instant_of_value(property, std::string_view(piece), event));
      if (instant) {
        event.excluded.push_back(*instant);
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

// One occurrence of a series: the event it is shown as, and the end a period gave it.
struct Slot {
  const ReadEvent* event;
  std::optional<sys_seconds> end;
};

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
    if (!from.unknown_zones.empty()) {
      ++out_.notes.read_as_utc;
      for (const std::string& zone : from.unknown_zones) {
        note_unknown_zone(out_.notes, zone);
      }
    }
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
    // By the start the series gives each occurrence.
    std::map<sys_seconds, Slot> occurrences;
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
        occurrences.emplace(occurrence.start, Slot{&master, std::nullopt});
      }
    }
    for (const AddedDate& added : master.added) {
      if (in_window(added.start)) {
        occurrences.emplace(added.start, Slot{&master, added.end});
      }
    }
    occurrences.emplace(master.start_instant, Slot{&master, std::nullopt});
    std::ranges::sort(master.excluded);
    std::erase_if(occurrences, [&](const auto& entry) {
      return !in_window(entry.first) || std::ranges::binary_search(master.excluded, entry.first);
    });
    for (const ReadEvent& replacement : overrides) {
      occurrences.erase(*replacement.recurrence_id);
      if (!replacement.cancelled && in_window(replacement.start_instant)) {
        occurrences[*replacement.recurrence_id] = Slot{&replacement, std::nullopt};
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

  // The end of one of the series' own occurrences: a period's, else the series' length from
  // that start.
  static std::optional<std::string> occurrence_end(const ReadEvent& master, sys_seconds start,
                                                   const Slot& slot) {
    std::optional<sys_seconds> end = slot.end;
    if (!end && master.length) {
      end = after_length(master.start_zone, start, *master.length);
    }
    return end ? base::utc_instant_text(*end) : std::nullopt;
  }

  void emit_occurrences(const ReadEvent& master, const std::map<sys_seconds, Slot>& occurrences) {
    struct Shown {
      sys_seconds start;
      const ReadEvent* event;
      EventValues values;
    };
    std::vector<Shown> shown;
    shown.reserve(occurrences.size());
    for (const auto& [original, slot] : occurrences) {
      const auto original_text = base::utc_instant_text(original);
      if (!original_text) {
        continue;
      }
      Shown entry{slot.event->start_instant, slot.event, slot.event->values};
      entry.values.uid = master.values.uid + "#" + *original_text;
      if (slot.event == &master) {
        entry.start = original;
        entry.values.starts_at = *original_text;
        entry.values.ends_at = occurrence_end(master, original, slot);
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
