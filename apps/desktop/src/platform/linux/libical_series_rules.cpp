#include "platform/linux/libical_series_rules.hpp"

#include <libical/ical.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <utility>

#include "platform/windowed_series_steps.hpp"

namespace mirevast::platform {

namespace {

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

std::chrono::seconds frequency_of(icalrecurrencetype_frequency frequency) {
  using std::chrono::seconds;
  switch (frequency) {
    case ICAL_SECONDLY_RECURRENCE:
      return seconds(1);
    case ICAL_MINUTELY_RECURRENCE:
      return seconds(60);
    case ICAL_HOURLY_RECURRENCE:
      return seconds(3600);
    case ICAL_DAILY_RECURRENCE:
      return seconds(86400);
    case ICAL_WEEKLY_RECURRENCE:
      return seconds(7 * 86400);
    case ICAL_MONTHLY_RECURRENCE:
      return seconds(28 * 86400);  // the shortest month: a walk looks at no more than this says
    default:
      return seconds(365 * 86400);
  }
}

std::chrono::seconds step_of(const icalrecurrencetype& rule) {
  return frequency_of(rule.freq) * (rule.interval > 0 ? rule.interval : 1);
}

bool is_sub_daily(icalrecurrencetype_frequency frequency) {
  return frequency == ICAL_SECONDLY_RECURRENCE || frequency == ICAL_MINUTELY_RECURRENCE ||
         frequency == ICAL_HOURLY_RECURRENCE;
}

bool has_parts(const short* parts) {
  return parts[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

template <std::size_t N>
std::int64_t count_of(const short (&parts)[N]) {
  std::int64_t count = 0;
  while (count < static_cast<std::int64_t>(N) && parts[count] != ICAL_RECURRENCE_ARRAY_MAX) {
    ++count;
  }
  return count;
}

// The parts that pick several readings within one period of the rule's frequency multiply
// (RFC 5545's table of which parts expand and which only limit); the others only refuse some.
std::int64_t readings_per_period(const icalrecurrencetype& rule) {
  const auto freq = rule.freq;
  const bool day_or_longer = !is_sub_daily(freq);
  const bool month_or_longer = freq == ICAL_MONTHLY_RECURRENCE || freq == ICAL_YEARLY_RECURRENCE;
  const bool yearly = freq == ICAL_YEARLY_RECURRENCE;
  const bool days_picked = has_parts(rule.by_month_day) || has_parts(rule.by_year_day);
  std::int64_t readings = 1;
  const auto times = [&readings](std::int64_t count) {
    // Far past any budget already: saturate instead of overflowing.
    readings = std::min<std::int64_t>(readings * std::max<std::int64_t>(count, 1), 1LL << 40);
  };
  if (freq != ICAL_SECONDLY_RECURRENCE) {
    times(count_of(rule.by_second));
  }
  if (freq != ICAL_SECONDLY_RECURRENCE && freq != ICAL_MINUTELY_RECURRENCE) {
    times(count_of(rule.by_minute));
  }
  if (day_or_longer) {
    times(count_of(rule.by_hour));
  }
  if (freq == ICAL_WEEKLY_RECURRENCE || (month_or_longer && !days_picked)) {
    times(count_of(rule.by_day));
  }
  if (month_or_longer) {
    times(count_of(rule.by_month_day));
  }
  if (yearly) {
    times(count_of(rule.by_month));
    times(count_of(rule.by_week_no));
    times(count_of(rule.by_year_day));
  }
  return readings;
}

// Readings a walk moved to a new start may step through before it reaches its target.
constexpr long long kMostStepsToTarget = 2000;

// How far a sub-daily rule's walk may be moved and still yield the same readings: a whole number
// of its periods; with parts that pick hours, minutes or weekdays also of whole weeks, since
// libical starts such a walk at the first reading the parts allow on the start's day and keeps
// that phase. None where the parts pick days of a month or year, which no fixed shift keeps, or
// where the walk would have to step through too many readings to reach its target.
std::optional<long long> shift_unit(const icalrecurrencetype& rule) {
  if (has_parts(rule.by_month_day) || has_parts(rule.by_year_day) || has_parts(rule.by_week_no) ||
      has_parts(rule.by_month) || has_parts(rule.by_set_pos)) {
    return std::nullopt;
  }
  const long long period = step_of(rule).count();
  if (!has_parts(rule.by_second) && !has_parts(rule.by_minute) && !has_parts(rule.by_hour) &&
      !has_parts(rule.by_day)) {
    return period;
  }
  const long long unit = std::lcm(period, 7LL * 86400);
  if (unit / period > kMostStepsToTarget) {
    return std::nullopt;
  }
  return unit;
}

class LibicalSteps final : public WindowedSeriesSteps {
 public:
  LibicalSteps(const icalrecurrencetype& rule, icaltimetype first, icalrecur_iterator* iterator)
      : rule_(rule), first_(first), iterator_(iterator) {}
  ~LibicalSteps() override { icalrecur_iterator_free(iterator_); }
  LibicalSteps(const LibicalSteps&) = delete;
  LibicalSteps& operator=(const LibicalSteps&) = delete;

  std::optional<base::LocalDateTime> next() override {
    if (auto kept = take_kept()) {
      return kept;
    }
    if (left_ && *left_ == 0) {
      return std::nullopt;
    }
    const icaltimetype next = icalrecur_iterator_next(iterator_);
    if (icaltime_is_null_time(next)) {
      return std::nullopt;
    }
    if (left_) {
      --*left_;
    }
    return reading_of(next);
  }

  std::chrono::seconds step() const override { return step_of(rule_); }

  std::int64_t readings_per_step() const override { return readings_per_period(rule_); }

  bool walk_within(const base::LocalDateTime& from, const base::LocalDateTime& to) override {
    // libical takes no end beside a count: the count is kept here, and the end is its own.
    icalrecurrencetype bounded = rule_;
    bounded.until = floating_time(to, first_.is_date != 0);
    if (rule_.count != 0) {
      left_ = rule_.count;
      bounded.count = 0;
    }
    restart(bounded, first_);
    if (left_) {
      return false;
    }
    if (!(reading_of(first_) < from)) {
      return true;
    }
    const icaltimetype target = floating_time(from, first_.is_date != 0);
    if (!is_sub_daily(rule_.freq)) {
      if (icalrecur_iterator_set_start(iterator_, target) == 1) {
        return true;
      }
      restart(bounded, first_);
      return false;
    }
    const std::optional<long long> shift = shift_unit(rule_);
    if (!shift) {
      return false;
    }
    walk_near(bounded, target, *shift);
    step_up_to(from);
    return true;
  }

 private:
  void restart(const icalrecurrencetype& rule, const icaltimetype& first) {
    if (icalrecur_iterator* restarted = icalrecur_iterator_new(rule, first)) {
      icalrecur_iterator_free(iterator_);
      iterator_ = restarted;
    } else {
      icalerror_clear_errno();
    }
  }

  // libical moves a sub-daily rule to a new start a second at a time and then out of step with
  // the rule (a rule every 13 seconds may start on any second); a whole number of shift units
  // after the first reading the rule yields the same readings, so its walk starts again just
  // before `target` and the caller steps through the few before it.
  void walk_near(const icalrecurrencetype& rule, const icaltimetype& target, long long unit) {
    const long long gap = static_cast<long long>(icaltime_as_timet(target)) -
                          static_cast<long long>(icaltime_as_timet(first_));
    const long long units = gap / unit - 1;
    if (units <= 0) {
      return;
    }
    const long long shift = units * unit;
    icaltimetype moved = first_;
    icaltime_adjust(&moved, static_cast<int>(shift / 86400), 0, 0, static_cast<int>(shift % 86400));
    restart(rule, moved);
  }

  icalrecurrencetype rule_;
  icaltimetype first_;
  icalrecur_iterator* iterator_;
  std::optional<int> left_;  // of a counted rule
};

}  // namespace

std::optional<SeriesRule> libical_series_rule(std::string_view rule,
                                              const base::LocalDateTime& first, bool date_only) {
  const std::string rule_text(rule);
  icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule_text.c_str());
  icalerror_clear_errno();
  if (recurrence.freq == ICAL_NO_RECURRENCE) {
    return std::nullopt;
  }
  SeriesRule read;
  if (!icaltime_is_null_time(recurrence.until)) {
    read.end = SeriesEnd{reading_of(recurrence.until), recurrence.until.is_date != 0,
                         icaltime_is_utc(recurrence.until) != 0};
    recurrence.until = icaltime_null_time();
  }
  const icaltimetype start = floating_time(first, date_only);
  icalrecur_iterator* iterator = icalrecur_iterator_new(recurrence, start);
  if (iterator == nullptr) {
    icalerror_clear_errno();
    return std::nullopt;
  }
  read.steps = std::make_unique<LibicalSteps>(recurrence, start, iterator);
  return read;
}

}  // namespace mirevast::platform
