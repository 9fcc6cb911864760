/*
 * Records are gathered by UID, then one Emitter treats each group as lone replacements, a single
 * event or a series and appends the result to the caller's IcsReading. A series is built in a map
 * keyed by the start the series gives each occurrence: the rule's occurrences first, then listed
 * dates and the master's own start less the exclusions, then replacements, and only then the
 * limits. That order lets a replacement stand even where its original start is excluded. All
 * groups draw on one budget, so an earlier series leaves less for a later one.
 */
#include "domains/calendar/series_unfolding.hpp"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "base/rfc3339_time.hpp"
#include "base/try.hpp"

namespace mirevast::calendar {

namespace {

using std::chrono::sys_seconds;

// The events of one UID: the series (or single event) and the events that replace one of its
// occurrences.
struct EventGroup {
  std::optional<ReadEvent> master;
  // In document order, each with its recurrence_id set, which is why later code dereferences that
  // without asking.
  std::vector<ReadEvent> overrides;
};

std::vector<EventGroup> grouped_by_uid(std::vector<ReadEvent> events) {
  std::vector<EventGroup> groups;
  std::unordered_map<std::string, std::size_t> by_uid;
  for (ReadEvent& event : events) {
    // The slot is an index, not a pointer, because groups move when the vector grows. UIDs A, B, A
    // give 0, 1 and again 0: try_emplace leaves a known key alone, so only a fresh one gets a new
    // group.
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
  // Not owned: points at the master or a replacement inside the EventGroup, which must stay in
  // place while the slots are used.
  const ReadEvent* event;
  std::optional<sys_seconds> end;
};

// By the start the series gives each occurrence.
using Slots = std::map<sys_seconds, Slot>;

// The end of one of the series' own occurrences: a period's, else the series' length from
// that start.
std::optional<std::string> occurrence_end(const ReadEvent& master, sys_seconds start,
                                          const Slot& slot) {
  std::optional<sys_seconds> end = slot.end;
  if (!end && master.length) {
    end = after_length(master.start_zone, start, *master.length);
  }
  return end ? base::utc_instant_text(*end) : std::nullopt;
}

class Emitter {
 public:
  Emitter(const platform::SeriesRules& rules, const RecurrenceWindow& window, SeriesBudget& budget,
          IcsReading& out)
      : rules_(rules), window_(window), budget_(budget), out_(out) {}

  std::expected<void, std::string> emit(EventGroup& group) {
    // Only replacements were found for this UID, so there is no series to fit them into.
    if (!group.master) {
      emit_apart(group.overrides);
      return {};
    }
    ReadEvent& master = *group.master;
    // A cancelled master takes its whole group with it, replacements included.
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
  // Notes count shown events, not records: a series read with an unknown zone that yields ten
  // occurrences raises read_as_utc by ten. `from` must be the record the values were taken from,
  // since its zones are the ones noted.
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
        // The original start keeps several replacements of one UID apart.
        values.uid += "#" + *original;
        push(event, std::move(values));
      }
    }
  }

  void emit_single(const ReadEvent& event, std::vector<ReadEvent>& overrides) {
    // Searched from the back so that the last of several replacements for the same start wins, as
    // it does in emit_series.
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
    // Removes every replacement of this start, not just the one used, or emit_apart would show the
    // older duplicates as further events. It must come after the last use of `own`, which the
    // erasure invalidates.
    std::erase_if(overrides,
                  [&](const ReadEvent& o) { return *o.recurrence_id == event.start_instant; });
    emit_apart(overrides);
  }

  bool in_window(sys_seconds instant) const {
    return instant >= window_.from && instant <= window_.to;
  }

  std::expected<void, std::string> emit_series(ReadEvent& master,
                                               const std::vector<ReadEvent>& overrides) {
    Slots occurrences;
    if (master.rule) {
      MIREVAST_TRY(const bool stepped, add_rule_occurrences(master, occurrences));
      if (!stepped) {
        return {};
      }
    }
    add_listed_occurrences(master, occurrences);
    for (const ReadEvent& replacement : overrides) {
      // Erased first, so a replacement that is cancelled or moved out of the window still removes
      // its occurrence. One moved into the window is added even if its original start lies
      // outside.
      occurrences.erase(*replacement.recurrence_id);
      if (!replacement.cancelled && in_window(replacement.start_instant)) {
        occurrences[*replacement.recurrence_id] = Slot{&replacement, std::nullopt};
      }
    }
    // The walk limits only the rule's own occurrences, so the total is checked again: with a limit
    // of 1000, 1000 from the rule and one more added date are too many. A series refused by the
    // first test takes no occurrences from the budget.
    if (occurrences.size() > budget_.limits().occurrences_per_series ||
        !budget_.take_occurrences(occurrences.size())) {
      out_.notes.skipped_series.push_back(master.values.summary);
      return {};
    }
    emit_occurrences(master, occurrences);
    return {};
  }

  // The occurrences of the rule; false where that settles the series: too dense to show, or a
  // rule that cannot be read and no added date, which leaves the first occurrence under the
  // event's own UID.
  std::expected<bool, std::string> add_rule_occurrences(const ReadEvent& master,
                                                        Slots& occurrences) {
    const ReadingZone& zone = master.start_zone;
    MIREVAST_TRY(const SeriesWalk walk,
                 walk_series(
                     rules_, *master.rule, master.start.local, master.start.date_only,
                     [&zone](const base::LocalDateTime& reading) { return place(zone, reading); },
                     window_, budget_));
    if (walk.outcome == SeriesWalk::Outcome::too_dense) {
      out_.notes.skipped_series.push_back(master.values.summary);
      return false;
    }
    // With added dates the series goes on without its rule; the walk's list is empty then.
    if (walk.outcome == SeriesWalk::Outcome::unreadable && master.added.empty()) {
      push(master, master.values);
      return false;
    }
    for (const Occurrence& occurrence : walk.occurrences) {
      occurrences.emplace(occurrence.start, Slot{&master, std::nullopt});
    }
    return true;
  }

  // The added dates and the series' own start, then only those in the window and not excluded.
  void add_listed_occurrences(ReadEvent& master, Slots& occurrences) const {
    for (const AddedDate& added : master.added) {
      if (in_window(added.start)) {
        occurrences.emplace(added.start, Slot{&master, added.end});
      }
    }
    // Emplace leaves an existing entry alone, so an added date at this same start keeps its
    // period's end. The start is added even where the rule does not yield it; the window and the
    // exclusions are applied to it below.
    occurrences.emplace(master.start_instant, Slot{&master, std::nullopt});
    // binary_search needs the sorted order; this is why the master is not const here.
    std::ranges::sort(master.excluded);
    std::erase_if(occurrences, [&](const auto& entry) {
      return !in_window(entry.first) || std::ranges::binary_search(master.excluded, entry.first);
    });
  }

  void emit_occurrences(const ReadEvent& master, const Slots& occurrences) {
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
      // Built from the original start, so an occurrence moved from 09:00 to 11:00 keeps the UID it
      // had at 09:00.
      entry.values.uid = master.values.uid + "#" + *original_text;
      // The master's values carry the times of the first occurrence and must be overwritten; a
      // replacement brings its own.
      if (slot.event == &master) {
        entry.start = original;
        entry.values.starts_at = *original_text;
        entry.values.ends_at = occurrence_end(master, original, slot);
      }
      shown.push_back(std::move(entry));
    }
    // The map is ordered by original start, which a moved replacement no longer follows. Equal
    // starts keep the map's order.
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

}  // namespace

std::expected<void, std::string> unfold_events(std::vector<ReadEvent> events,
                                               const platform::SeriesRules& rules,
                                               const RecurrenceWindow& window, SeriesBudget& budget,
                                               IcsReading& out) {
  Emitter emitter(rules, window, budget, out);
  for (EventGroup& group : grouped_by_uid(std::move(events))) {
    MIREVAST_TRY(emitter.emit(group));
  }
  return {};
}

}  // namespace mirevast::calendar
