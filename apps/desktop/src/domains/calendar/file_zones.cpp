/*
 * Turns the parts of a zone into one time-ordered list of offset changes and answers both
 * directions of conversion from it. build collects the onsets of each part, pairs them with the
 * offset they bring in, and sorts them; offset_at then finds the change in force by binary search,
 * and instant_of and reading_at both rest on it. The budget is passed in by reference, so steps
 * spent on one part are gone for the next.
 */
#include "domains/calendar/file_zones.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "domains/calendar/recurrence.hpp"

namespace mirevast::calendar {

namespace {

constexpr base::LocalDateTime kLastOnset{2200, 12, 31, 23, 59, 59};
constexpr std::size_t kOnsetsPerPart = 1000;

std::int64_t seconds_of(std::chrono::sys_seconds instant) {
  return instant.time_since_epoch().count();
}

// The onsets the rule steps to, up to its end, as many as a part keeps and the budget allows.
template <typename OnsetAt>
void add_rule_onsets(const platform::SeriesRule& read, const OnsetAt& onset_at,
                     SeriesBudget& budget, std::vector<std::int64_t>& onsets) {
  std::optional<std::chrono::sys_seconds> last;
  if (read.end) {
    // The end goes through the same conversion as the onsets, so both are compared as UTC
    // instants; an onset exactly at the end is kept.
    last = series_end_instant(
        *read.end, [&](const base::LocalDateTime& reading) { return onset_at(reading); });
  }
  // The first onset and the listed dates already count towards the limit. The size is tested
  // first, so a full list takes no further step from the budget.
  while (onsets.size() < kOnsetsPerPart && budget.take_step()) {
    const auto next = read.steps->next();
    if (!next) {
      return;
    }
    const auto at = onset_at(*next);
    if (last && at > *last) {
      return;
    }
    onsets.push_back(seconds_of(at));
  }
}

// The instants at which the part's offset takes over.
std::expected<std::vector<std::int64_t>, std::string> part_onsets(
    const ZonePart& part, const platform::SeriesRules& rules, SeriesBudget& budget) {
  // A reading of 03:00 with offset_from 7200 is the instant 01:00 UTC.
  const auto onset_at = [&part](const base::LocalDateTime& reading) {
    return base::utc_instant_of(reading) - std::chrono::seconds(part.offset_from);
  };
  std::vector<std::int64_t> onsets{seconds_of(onset_at(part.first_onset))};
  for (const base::LocalDateTime& date : part.onset_dates) {
    onsets.push_back(seconds_of(onset_at(date)));
  }
  if (!part.rule) {
    return onsets;
  }
  MIREVAST_TRY(const auto read, read_series_rule(rules, *part.rule, part.first_onset, false));
  if (!read) {
    return onsets;
  }
  // A zone changes its offset a few times a year: a rule the engine would look at more often
  // than one series may until 2200 is no zone's, and only its first onset counts.
  if (auto* windowed = dynamic_cast<platform::WindowedSeriesSteps*>(read->steps.get())) {
    const std::int64_t looked_at = readings_looked_at(
        *windowed, base::utc_instant_of(kLastOnset) - base::utc_instant_of(part.first_onset));
    // The limit of one series is tested first, so a rule beyond it takes nothing from the budget.
    // Listed dates stay in the result too.
    if (looked_at > budget.limits().steps_per_series || !budget.take_steps(looked_at)) {
      return onsets;
    }
    windowed->walk_within(part.first_onset, kLastOnset);
  }
  add_rule_onsets(*read, onset_at, budget, onsets);
  return onsets;
}

}  // namespace

std::expected<FileZone, std::string> FileZone::build(std::span<const ZonePart> parts,
                                                     const platform::SeriesRules& rules,
                                                     SeriesBudget& budget) {
  FileZone zone;
  std::optional<std::int64_t> earliest;
  for (const ZonePart& part : parts) {
    auto onsets = part_onsets(part, rules, budget);
    if (!onsets) {
      return std::unexpected(std::move(onsets).error());
    }
    for (const std::int64_t at : *onsets) {
      zone.changes_.push_back({at, part.offset_to});
      // The offset before all changes is the offset_from of the earliest onset, whichever part
      // holds it. Without parts it stays 0.
      if (!earliest || at < *earliest) {
        earliest = at;
        zone.first_offset_ = part.offset_from;
      }
    }
  }
  // offset_at takes the last of several changes at one instant; the stable sort makes that the one
  // from the later part.
  std::ranges::stable_sort(zone.changes_, {}, &Change::at);
  return zone;
}

// A change counts from its own second on: with changes at 100 and 200, 199 gets the offset of the
// first and 200 that of the second.
std::int64_t FileZone::offset_at(std::int64_t utc) const {
  const auto after = std::ranges::upper_bound(changes_, utc, {}, &Change::at);
  return after == changes_.begin() ? first_offset_ : std::prev(after)->offset;
}

std::optional<std::chrono::sys_seconds> FileZone::instant_of(
    const base::LocalDateTime& reading) const {
  const auto instant =
      base::local_time_to_instant([this](std::int64_t utc) { return offset_at(utc); }, reading);
  return instant ? std::optional(*instant) : std::nullopt;
}

base::LocalDateTime FileZone::reading_at(std::chrono::sys_seconds instant) const {
  return base::utc_reading_of(instant + std::chrono::seconds(offset_at(seconds_of(instant))));
}

}  // namespace mirevast::calendar
