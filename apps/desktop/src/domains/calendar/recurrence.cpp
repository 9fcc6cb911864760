#include "domains/calendar/recurrence.hpp"

namespace mirevast::calendar {

namespace {

// Each series gets this many steps at most: a rule stepping every second from long ago would
// otherwise hold the import for minutes.
constexpr int kMaxSteps = 100'000;

std::chrono::sys_seconds utc_reading(const base::LocalDateTime& local) {
  return std::chrono::sys_days(std::chrono::year_month_day{std::chrono::year{local.year},
                                                           std::chrono::month{local.month},
                                                           std::chrono::day{local.day}}) +
         std::chrono::hours(local.hour) + std::chrono::minutes(local.minute) +
         std::chrono::seconds(local.second);
}

// The last instant the rule's end lets through.
std::optional<std::chrono::sys_seconds> end_instant(const platform::SeriesEnd& end,
                                                    const PlaceReading& to_instant) {
  base::LocalDateTime local = end.reading;
  if (end.date_only) {
    local.hour = 23;
    local.minute = 59;
    local.second = 59;
  }
  if (end.utc) {
    return utc_reading(local);
  }
  return to_instant(local);
}

}  // namespace

std::expected<OccurrenceStarts, std::string> occurrence_starts(
    const platform::SeriesRules& rules, std::string_view rule, const base::LocalDateTime& first,
    bool date_only, const PlaceReading& to_instant, const RecurrenceWindow& window) {
  if (!rules) {
    return std::unexpected(std::string(platform::kSeriesRulesMissing));
  }
  auto read = rules(rule, first, date_only);
  if (!read) {
    return std::unexpected(std::move(read).error());
  }
  if (!*read) {
    return std::nullopt;
  }
  std::optional<std::chrono::sys_seconds> last_allowed;
  if ((*read)->end) {
    last_allowed = end_instant(*(*read)->end, to_instant);
    if (!last_allowed) {
      return std::nullopt;
    }
  }
  platform::SeriesSteps& steps = *(*read)->steps;
  std::vector<std::chrono::sys_seconds> starts;
  for (int step = 0; step < kMaxSteps && starts.size() < window.limit; ++step) {
    const auto next = steps.next();
    if (!next) {
      break;
    }
    const auto instant = to_instant(*next);
    if (!instant) {
      continue;  // a reading that cannot be placed is passed over
    }
    if ((last_allowed && *instant > *last_allowed) || *instant > window.to) {
      break;
    }
    if (*instant >= window.from) {
      starts.push_back(*instant);
    }
  }
  return starts;
}

}  // namespace mirevast::calendar
