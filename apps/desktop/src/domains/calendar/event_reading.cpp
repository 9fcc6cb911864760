/*
 * Turns the property lists of events into ReadEvent values, dropping those that cannot be used.
 * For each event the start is read first, because the end and the dates of the series are worked
 * out from its instant, its zone and whether it is a bare date. An unreadable value costs at most
 * its own event, while an error from the zones ends the whole reading. Ids for events without UID
 * are made last, from the start and title already read. The results hold string views, so the text
 * they look into must outlive them.
 */
#include "domains/calendar/event_reading.hpp"

#include <algorithm>
#include <ranges>
#include <unordered_map>
#include <utility>

#include "base/rfc3339_time.hpp"
#include "base/sha256.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::calendar {

namespace {

using std::chrono::sys_seconds;

constexpr std::string_view kContentIdPrefix = "mirevast-content-";

std::optional<std::string> unescaped_value(const IcsProperties& properties, std::string_view name) {
  const IcsProperty* found = first_named(properties, name);
  return found ? std::optional(unescape_ics_text(found->value)) : std::nullopt;
}

bool is_cancelled(const IcsProperties& properties) {
  const IcsProperty* status = first_named(properties, "STATUS");
  return status != nullptr &&
         same_ascii_letters(base::trim_white_space(status->value), "CANCELLED");
}

// Tells the two forms of a period's end apart: "PT1H" is a length, "20240301T110000Z" a time. A
// value beginning with "-P" is not taken as a length.
bool is_length(std::string_view value) {
  value = base::trim_white_space(value);
  return value.starts_with('P') || value.starts_with("+P");
}

// Each unknown name is listed once per event, even when start and end share it. The series' dates
// are not noted here.
void note_zone(ReadEvent& event, const ReadingZone& zone) {
  if (zone.kind == ReadingZone::Kind::unknown &&
      std::ranges::find(event.unknown_zones, zone.name) == event.unknown_zones.end()) {
    event.unknown_zones.push_back(zone.name);
  }
}

// UID, the texts and the status.
void read_identity(const IcsProperties& properties, ReadEvent& event) {
  if (const IcsProperty* uid = first_named(properties, "UID")) {
    // The UID is taken exactly as written, neither trimmed nor unescaped.
    event.values.uid = std::string(uid->value);
  } else {
    // values.uid stays unset until read_events() fills it in.
    event.has_uid = false;
  }
  // A missing title becomes an empty text, whereas a missing description or location stays unset.
  event.values.summary = unescaped_value(properties, "SUMMARY").value_or("");
  event.values.description = unescaped_value(properties, "DESCRIPTION");
  event.values.location = unescaped_value(properties, "LOCATION");
  event.cancelled = is_cancelled(properties);
}

// Reads one event; none when it has no usable start.
class EventReader {
 public:
  explicit EventReader(DocumentZones& zones) : zones_(zones) {}

  // None means the event is dropped; an error means a zone could not be resolved. A cancelled
  // event is still returned, with its flag set.
  std::expected<std::optional<ReadEvent>, std::string> read(const IcsProperties& properties) {
    ReadEvent event;
    MIREVAST_TRY(const bool started, read_start(properties, event));
    if (!started) {
      return std::nullopt;
    }
    MIREVAST_TRY(read_end(properties, event));
    read_identity(properties, event);
    MIREVAST_TRY(const bool placed, read_series_parts(properties, event));
    if (!placed) {
      return std::nullopt;
    }
    return event;
  }

 private:
  // DTSTART; false when there is none that gives an instant.
  std::expected<bool, std::string> read_start(const IcsProperties& properties, ReadEvent& event) {
    const IcsProperty* start = first_named(properties, "DTSTART");
    const auto starts = start ? read_time_value(*start, start->value) : std::nullopt;
    if (!starts) {
      return false;
    }
    event.start = *starts;
    MIREVAST_TRY(event.start_zone, zones_.of(*starts));
    const auto start_instant = place(event.start_zone, starts->local);
    const auto start_text = start_instant ? base::utc_instant_text(*start_instant) : std::nullopt;
    // The start must be both placeable in its zone and writable as an instant text, since
    // starts_at has no empty state to fall back on.
    if (!start_text) {
      return false;
    }
    event.start_instant = *start_instant;
    event.start_value = base::trim_white_space(start->value);
    event.start_tzid = starts->tzid;
    note_zone(event, event.start_zone);
    event.values.starts_at = *start_text;
    event.values.all_day = starts->date_only;
    return true;
  }

  // DTEND, else DURATION: the end, and the length each occurrence of a series takes.
  std::expected<void, std::string> read_end(const IcsProperties& properties, ReadEvent& event) {
    std::optional<sys_seconds> end;
    if (const IcsProperty* dtend = first_named(properties, "DTEND")) {
      const auto ends = read_time_value(*dtend, dtend->value);
      // A DTEND that is present but unreadable leaves the event without end and length; DURATION
      // is not consulted in its place.
      if (!ends) {
        return {};
      }
      MIREVAST_TRY(const ReadingZone zone, zones_.of(*ends));
      end = place(zone, ends->local);
      if (end) {
        // A length taken from DTEND is pure elapsed time with zero days: 10:00 to 11:30 UTC gives
        // 5400 seconds. Only a DURATION can bring days that follow the wall clock.
        event.length = IcsDuration{0, *end - event.start_instant};
        note_zone(event, zone);
      }
    } else if (const IcsProperty* duration = first_named(properties, "DURATION")) {
      event.length = read_ics_duration(duration->value);
      if (event.length) {
        // The days of the length are counted on the clock of the start's zone.
        end = after_length(event.start_zone, event.start_instant, *event.length);
      }
    }
    // An end that cannot be placed or written leaves ends_at empty and does not drop the event.
    event.values.ends_at = end ? base::utc_instant_text(*end) : std::nullopt;
    return {};
  }

  // RRULE, RECURRENCE-ID, RDATE and EXDATE; false when the occurrence it replaces is unknown,
  // as it would stand for the series itself.
  std::expected<bool, std::string> read_series_parts(const IcsProperties& properties,
                                                     ReadEvent& event) {
    if (const IcsProperty* rule = first_named(properties, "RRULE")) {
      // The rule is kept as text and not checked here. Only the first RRULE is taken.
      event.rule = base::trim_white_space(rule->value);
    }
    if (const IcsProperty* recurrence = first_named(properties, "RECURRENCE-ID")) {
      MIREVAST_TRY(event.recurrence_id, instant_of_value(*recurrence, recurrence->value, event));
      if (!event.recurrence_id) {
        return false;
      }
    }
    // RDATE and EXDATE may each appear on several lines, so all properties are walked instead of
    // taking the first of a name.
    for (const IcsProperty& property : properties) {
      if (same_ascii_letters(property.name, "RDATE")) {
        MIREVAST_TRY(read_added(property, event));
      } else if (same_ascii_letters(property.name, "EXDATE")) {
        MIREVAST_TRY(read_excluded(property, event));
      }
    }
    return true;
  }

  // A time of the series: a day on a series of times is that day at the series' time of day.
  std::expected<std::optional<sys_seconds>, std::string> instant_of_value(
      const IcsProperty& property, std::string_view value, const ReadEvent& event) {
    auto time = read_time_value(property, value);
    if (!time) {
      return std::nullopt;
    }
    // The whole start is copied and only its date replaced, which keeps its zone as well as its
    // time. With a series starting at 09:30 in Europe/Berlin, the value 20240305 becomes 5 March
    // 2024, 09:30 in Europe/Berlin.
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
      // Without a slash the position is npos, and substr(0, npos) yields the whole piece as a
      // plain time.
      const std::size_t slash = value.find('/');
      MIREVAST_TRY(const auto start, instant_of_value(property, value.substr(0, slash), event));
      if (!start) {
        // An unreadable start skips only this piece of the list.
        continue;
      }
      AddedDate added{*start, std::nullopt};
      if (slash != std::string_view::npos) {
        const std::string_view end = value.substr(slash + 1);
        if (is_length(end)) {
          if (const auto length = read_ics_duration(end)) {
            // The length runs on the clock of the series' start zone, even if the RDATE names
            // another.
            added.end = after_length(event.start_zone, *start, *length);
          }
        } else {
          // An end that cannot be read leaves added.end empty; the date itself is still added.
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
      // Pieces that give no instant are passed over, so they remove nothing from the series.
      if (instant) {
        event.excluded.push_back(*instant);
      }
    }
    return {};
  }

  // Shared by all events of one reading, so a zone resolved for one event is reused by the next.
  DocumentZones& zones_;
};

// Counts how often each id was made, so one object must serve a whole document; a fresh one would
// give equal events the same id.
class ContentIds {
 public:
  std::string id_of(const ReadEvent& event) {
    std::string content(event.start_value);
    // The separator keeps neighbouring fields apart. Without it "ab" followed by "c" would hash
    // like "a" followed by "bc".
    content += '\x1f';
    content += event.start_tzid.value_or("");
    content += '\x1f';
    content += event.values.summary;
    // The first 32 hex digits are kept, which is 128 of the digest's 256 bits. Changing the
    // fields, their order or this length would change the ids of events already read.
    std::string id = std::string(kContentIdPrefix) + base::sha256_hex(content).substr(0, 32);
    const int seen = ++seen_[id];
    // The first event with an id keeps it bare, the second gets "-2" and the third "-3".
    if (seen > 1) {
      id += "-" + std::to_string(seen);
    }
    return id;
  }

 private:
  std::unordered_map<std::string, int> seen_;
};

}  // namespace

std::expected<std::vector<ReadEvent>, std::string> read_events(
    const std::vector<IcsProperties>& events, DocumentZones& zones) {
  EventReader reader(zones);
  ContentIds content_ids;
  std::vector<ReadEvent> read;
  for (const IcsProperties& properties : events) {
    MIREVAST_TRY(auto event, reader.read(properties));
    if (event) {
      if (!event->has_uid) {
        // Dropped events never get here, so they do not shift the numbers of equal events after
        // them.
        event->values.uid = content_ids.id_of(*event);
      }
      read.push_back(std::move(*event));
    }
  }
  return read;
}

}  // namespace mirevast::calendar
