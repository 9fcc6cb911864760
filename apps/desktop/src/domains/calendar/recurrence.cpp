#include "domains/calendar/recurrence.hpp"

#include <libical/ical.h>

#include <memory>
#include <string>

namespace mirevast::calendar {

namespace {

// Each series gets this many iterator steps at most: a rule stepping every second from long
// ago would otherwise hold the import for minutes.
constexpr int kMaxSteps = 100'000;

struct IteratorFree {
  void operator()(icalrecur_iterator* iterator) const { icalrecur_iterator_free(iterator); }
};

base::LocalDateTime reading_of(const icaltimetype& time) {
  return {time.year,
          static_cast<unsigned>(time.month),
          static_cast<unsigned>(time.day),
          static_cast<unsigned>(time.hour),
          static_cast<unsigned>(time.minute),
          static_cast<unsigned>(time.second)};
}

icaltimetype floating_time(const base::LocalDateTime& local, bool date_only) {
  icaltimetype time = icaltime_null_time();
  time.year = local.year;
  time.month = static_cast<int>(local.month);
  time.day = static_cast<int>(local.day);
  if (!date_only) {
    time.hour = static_cast<int>(local.hour);
    time.minute = static_cast<int>(local.minute);
    time.second = static_cast<int>(local.second);
  }
  time.is_date = date_only ? 1 : 0;
  return time;
}

std::chrono::sys_seconds utc_reading(const base::LocalDateTime& local) {
  return std::chrono::sys_days(std::chrono::year_month_day{std::chrono::year{local.year},
                                                           std::chrono::month{local.month},
                                                           std::chrono::day{local.day}}) +
         std::chrono::hours(local.hour) + std::chrono::minutes(local.minute) +
         std::chrono::seconds(local.second);
}

// The last instant UNTIL lets through. libical would compare a UTC UNTIL with our zone-less
// readings as if they were UTC, so the bound is placed here and taken out of the rule.
std::optional<std::chrono::sys_seconds> until_instant(const icaltimetype& until,
                                                      const PlaceReading& to_instant) {
  base::LocalDateTime local = reading_of(until);
  if (until.is_date) {
    local.hour = 23;
    local.minute = 59;
    local.second = 59;
  }
  if (icaltime_is_utc(until)) {
    return utc_reading(local);
  }
  return to_instant(local);
}

}  // namespace

std::optional<std::vector<std::chrono::sys_seconds>> occurrence_starts(
    std::string_view rule, const base::LocalDateTime& first, bool date_only,
    const PlaceReading& to_instant, const RecurrenceWindow& window) {
  const std::string rule_text(rule);
  icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule_text.c_str());
  icalerror_clear_errno();
  if (recurrence.freq == ICAL_NO_RECURRENCE) {
    return std::nullopt;
  }
  std::optional<std::chrono::sys_seconds> last_allowed;
  if (!icaltime_is_null_time(recurrence.until)) {
    last_allowed = until_instant(recurrence.until, to_instant);
    if (!last_allowed) {
      return std::nullopt;
    }
    recurrence.until = icaltime_null_time();
  }
  const std::unique_ptr<icalrecur_iterator, IteratorFree> iterator(
      icalrecur_iterator_new(recurrence, floating_time(first, date_only)));
  if (!iterator) {
    icalerror_clear_errno();
    return std::nullopt;
  }
  std::vector<std::chrono::sys_seconds> starts;
  for (int step = 0; step < kMaxSteps && starts.size() < window.limit; ++step) {
    const icaltimetype next = icalrecur_iterator_next(iterator.get());
    if (icaltime_is_null_time(next)) {
      break;
    }
    const auto instant = to_instant(reading_of(next));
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
