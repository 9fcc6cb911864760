#include "domains/calendar/recurrence.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "domains/calendar/plain_series.hpp"

namespace mirevast::calendar {

namespace {

// Readings this far before the window's first instant lie before it in every zone.
constexpr std::chrono::hours kWidestOffset(48);

// Keeps the engine's walk to the window and takes what it will look at on its way from the
// document's budget, whatever the rule yields of it: a rule of every minute looks at half a
// million readings in a year even where it yields none. False for a rule too dense for that; one
// too dense for the window alone is left before the engine moves its walk there.
bool walk_from_window(platform::WindowedSeriesSteps& steps, const base::LocalDateTime& first,
                      const RecurrenceWindow& window, SeriesBudget& budget) {
  const auto from = base::utc_reading_of(window.from - kWidestOffset);
  const auto to = base::utc_reading_of(window.to + kWidestOffset);
  const auto looked_at_from = [&](const base::LocalDateTime& start) {
    return readings_looked_at(steps, base::utc_instant_of(to) - base::utc_instant_of(start));
  };
  const std::int64_t most = budget.limits().steps_per_series;
  if (looked_at_from(from) > most) {
    return false;
  }
  const std::int64_t looked_at = looked_at_from(steps.walk_within(from, to) ? from : first);
  return looked_at <= most && budget.take_steps(looked_at);
}

// The occurrences the steps give in the window, up to the rule's last allowed instant; too
// dense where the series or the document runs out of steps or the series of occurrences.
void step_into_window(platform::SeriesSteps& steps, const PlaceReading& to_instant,
                      std::optional<std::chrono::sys_seconds> last_allowed,
                      const RecurrenceWindow& window, SeriesBudget& budget, SeriesWalk& walk) {
  const SeriesLimits& limits = budget.limits();
  for (std::int64_t step = 0;; ++step) {
    if (step == limits.steps_per_series || !budget.take_step()) {
      walk.outcome = SeriesWalk::Outcome::too_dense;
      return;
    }
    const auto next = steps.next();
    if (!next) {
      return;
    }
    const auto instant = to_instant(*next);
    if (!instant) {
      continue;  // a reading that cannot be placed is passed over
    }
    if ((last_allowed && *instant > *last_allowed) || *instant > window.to) {
      return;
    }
    if (*instant < window.from) {
      continue;
    }
    if (walk.occurrences.size() == limits.occurrences_per_series) {
      walk.outcome = SeriesWalk::Outcome::too_dense;
      return;
    }
    walk.occurrences.push_back({*next, *instant});
  }
}

}  // namespace

std::expected<std::optional<platform::SeriesRule>, std::string> read_series_rule(
    const platform::SeriesRules& rules, std::string_view rule, const base::LocalDateTime& first,
    bool date_only) {
  if (auto plain = plain_series_rule(rule, first, date_only)) {
    return plain;
  }
  if (!rules) {
    return std::unexpected(std::string(platform::kSeriesRulesMissing));
  }
  return rules(rule, first, date_only);
}

std::int64_t readings_looked_at(const platform::WindowedSeriesSteps& steps,
                                std::chrono::seconds span) {
  const std::int64_t periods =
      std::max<std::int64_t>(0, span / std::max(steps.step(), std::chrono::seconds(1)));
  // Even a span shorter than one period may make the engine build one period's readings.
  const std::int64_t per_period = steps.readings_per_step();
  return std::max<std::int64_t>(periods, 1) > (std::int64_t{1} << 62) / per_period
             ? std::int64_t{1} << 62
             : std::max<std::int64_t>(periods, 1) * per_period;
}

std::optional<std::chrono::sys_seconds> series_end_instant(const platform::SeriesEnd& end,
                                                           const PlaceReading& to_instant) {
  base::LocalDateTime local = end.reading;
  if (end.date_only) {
    local.hour = 23;
    local.minute = 59;
    local.second = 59;
  }
  if (end.utc) {
    return base::utc_instant_of(local);
  }
  return to_instant(local);
}

std::expected<SeriesWalk, std::string> walk_series(const platform::SeriesRules& rules,
                                                   std::string_view rule,
                                                   const base::LocalDateTime& first, bool date_only,
                                                   const PlaceReading& to_instant,
                                                   const RecurrenceWindow& window,
                                                   SeriesBudget& budget) {
  SeriesWalk walk;
  if (budget.spent()) {
    walk.outcome = SeriesWalk::Outcome::too_dense;
    return walk;
  }
  MIREVAST_TRY(auto read, read_series_rule(rules, rule, first, date_only));
  if (!read) {
    walk.outcome = SeriesWalk::Outcome::unreadable;
    return walk;
  }
  std::optional<std::chrono::sys_seconds> last_allowed;
  if (read->end) {
    last_allowed = series_end_instant(*read->end, to_instant);
    if (!last_allowed) {
      walk.outcome = SeriesWalk::Outcome::unreadable;
      return walk;
    }
    if (*last_allowed < window.from) {
      return walk;
    }
  }
  platform::SeriesSteps& steps = *read->steps;
  if (auto* windowed = dynamic_cast<platform::WindowedSeriesSteps*>(&steps)) {
    if (!walk_from_window(*windowed, first, window, budget)) {
      walk.outcome = SeriesWalk::Outcome::too_dense;
      return walk;
    }
  }
  step_into_window(steps, to_instant, last_allowed, window, budget, walk);
  if (walk.outcome == SeriesWalk::Outcome::too_dense) {
    walk.occurrences.clear();
  }
  return walk;
}

}  // namespace mirevast::calendar
