#include "domains/calendar/plain_series.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ranges>
#include <utility>

#include "platform/windowed_series_steps.hpp"

namespace mirevast::calendar {

namespace {

using namespace std::chrono;

// The engine keeps an interval in a short and a count in an int: larger ones are its to read.
constexpr std::int64_t kLargestInterval = 32767;
constexpr std::int64_t kLargestCount = 2147483647;
// Readings past this year are written by no one; a walk stops there.
constexpr int kLastYear = 9999;

constexpr std::array<std::string_view, 7> kWeekdayCodes = {"SU", "MO", "TU", "WE",
                                                           "TH", "FR", "SA"};

struct PlainRule {
  bool weekly = false;
  std::int64_t interval = 1;
  std::optional<std::int64_t> count;
  std::optional<platform::SeriesEnd> until;
  std::array<bool, 7> days{};  // by weekday, Sunday first; all false: none picked
  unsigned week_start = 1;     // Monday
};

std::optional<unsigned> weekday_code(std::string_view code) {
  const auto found = std::ranges::find(kWeekdayCodes, code);
  return found == kWeekdayCodes.end()
             ? std::nullopt
             : std::optional(static_cast<unsigned>(found - kWeekdayCodes.begin()));
}

std::optional<std::int64_t> positive_number(std::string_view text, std::int64_t largest) {
  if (text.empty() || text.size() > 10) {
    return std::nullopt;
  }
  std::int64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + (c - '0');
  }
  return value >= 1 && value <= largest ? std::optional(value) : std::nullopt;
}

unsigned read_digits(std::string_view text, std::size_t from, std::size_t count) {
  unsigned value = 0;
  for (std::size_t i = from; i < from + count; ++i) {
    value = value * 10 + static_cast<unsigned>(text[i] - '0');
  }
  return value;
}

// "20240305", "20240305T080000" or "20240305T080000Z".
std::optional<platform::SeriesEnd> read_until(std::string_view text) {
  const bool date_only = text.size() == 8;
  const bool utc = text.size() == 16 && text.back() == 'Z';
  if (!date_only && text.size() != 15 && !utc) {
    return std::nullopt;
  }
  const auto digits = [&](std::size_t from, std::size_t count) {
    return std::ranges::all_of(text.substr(from, count),
                               [](char c) { return c >= '0' && c <= '9'; });
  };
  if (!digits(0, 8) || (!date_only && (text[8] != 'T' || !digits(9, 6)))) {
    return std::nullopt;
  }
  platform::SeriesEnd end{
      {static_cast<int>(read_digits(text, 0, 4)), read_digits(text, 4, 2), read_digits(text, 6, 2)},
      date_only,
      utc};
  if (!date_only) {
    end.reading.hour = read_digits(text, 9, 2);
    end.reading.minute = read_digits(text, 11, 2);
    end.reading.second = read_digits(text, 13, 2);
  }
  return base::is_valid_local_time(end.reading) ? std::optional(end) : std::nullopt;
}

bool read_days(std::string_view text, PlainRule& rule) {
  if (text.empty()) {
    return false;
  }
  for (const auto piece : std::views::split(text, ',')) {
    const auto day = weekday_code(std::string_view(piece));
    if (!day || rule.days[*day]) {
      return false;
    }
    rule.days[*day] = true;
  }
  return true;
}

// FREQ, INTERVAL, COUNT, UNTIL, BYDAY, WKST: which of them a rule gave already.
using SeenParts = std::array<bool, 6>;

// One KEY=VALUE part into the rule; false for one a plain rule has not, or has twice.
bool read_rule_part(std::string_view key, std::string_view value, PlainRule& rule,
                    SeenParts& seen) {
  const auto first_time = [&seen](std::size_t part) { return !std::exchange(seen[part], true); };
  if (key == "FREQ" && first_time(0)) {
    rule.weekly = value == "WEEKLY";
    return rule.weekly || value == "DAILY";
  }
  if (key == "INTERVAL" && first_time(1)) {
    const auto interval = positive_number(value, kLargestInterval);
    rule.interval = interval.value_or(1);
    return interval.has_value();
  }
  if (key == "COUNT" && first_time(2)) {
    rule.count = positive_number(value, kLargestCount);
    return rule.count.has_value();
  }
  if (key == "UNTIL" && first_time(3)) {
    rule.until = read_until(value);
    return rule.until.has_value();
  }
  if (key == "BYDAY" && first_time(4)) {
    return read_days(value, rule);
  }
  if (key == "WKST" && first_time(5)) {
    const auto start = weekday_code(value);
    rule.week_start = start.value_or(1);
    return start.has_value();
  }
  return false;
}

// The parts of a plain rule, each once; none for anything else.
std::optional<PlainRule> read_plain_rule(std::string_view text) {
  PlainRule rule;
  SeenParts seen{};
  for (const auto piece : std::views::split(text, ';')) {
    const std::string_view part(piece);
    const std::size_t equals = part.find('=');
    if (equals == std::string_view::npos ||
        !read_rule_part(part.substr(0, equals), part.substr(equals + 1), rule, seen)) {
      return std::nullopt;
    }
  }
  // COUNT and UNTIL together is no rule (RFC 5545); the engine says what it makes of it.
  if (!seen[0] || (rule.count && rule.until)) {
    return std::nullopt;
  }
  return rule;
}

sys_days day_of(const base::LocalDateTime& reading) {
  return sys_days(year_month_day(year(reading.year), month(reading.month), day(reading.day)));
}

// Periods of `interval` days or weeks from the first reading's day (its week, from WKST); in
// each, the days the rule picks at the first reading's time of day.
class PlainSteps final : public platform::WindowedSeriesSteps {
 public:
  PlainSteps(const PlainRule& rule, const base::LocalDateTime& first)
      : rule_(rule), first_(first), first_day_(day_of(first)) {
    if (rule_.weekly) {
      const unsigned first_weekday = weekday_of(first_day_);
      period_start_ = first_day_ - days((first_weekday + 7 - rule_.week_start) % 7);
      if (std::ranges::none_of(rule_.days, std::identity{})) {
        rule_.days[first_weekday] = true;  // a weekly rule without days keeps the first's
      }
    } else {
      period_start_ = first_day_;
    }
  }

  std::optional<base::LocalDateTime> next() override {
    if (auto kept = take_kept()) {
      return kept;
    }
    if (rule_.count && yielded_ == *rule_.count) {
      return std::nullopt;
    }
    for (;;) {
      const auto candidate = next_candidate();
      // Past the last day asked for: a rule that picks none of its days ends there too.
      if (!candidate || (to_ && day_of(*to_) < *candidate)) {
        return std::nullopt;
      }
      if (picked(*candidate)) {
        const base::LocalDateTime reading = reading_on(*candidate);
        if (to_ && *to_ < reading) {
          return std::nullopt;
        }
        ++yielded_;
        return reading;
      }
    }
  }

  seconds step() const override { return days(period_days()); }

  std::int64_t readings_per_step() const override {
    return rule_.weekly ? std::ranges::count(rule_.days, true) : 1;
  }

  bool walk_within(const base::LocalDateTime& from, const base::LocalDateTime& to) override {
    to_ = to;
    if (rule_.count) {
      return false;  // the count runs from the first reading
    }
    if (!(first_ < from)) {
      return true;
    }
    // A period before the one that holds `from`, then the few readings up to it.
    const std::int64_t periods = (day_of(from) - period_start_).count() / period_days() - 1;
    if (periods > 0) {
      period_ = periods;
      offset_ = 0;
    }
    step_up_to(from);
    return true;
  }

 private:
  std::int64_t period_days() const { return rule_.interval * (rule_.weekly ? 7 : 1); }

  static unsigned weekday_of(sys_days day) { return weekday(day).c_encoding(); }

  // The next day of the walk, whether the rule picks it or not.
  std::optional<sys_days> next_candidate() {
    const std::int64_t span = rule_.weekly ? 7 : 1;
    if (offset_ == span) {
      ++period_;
      offset_ = 0;
    }
    const sys_days day = period_start_ + days(period_ * period_days() + offset_++);
    if (year_month_day(day).year() > year(kLastYear)) {
      return std::nullopt;
    }
    return day;
  }

  bool picked(sys_days day) const {
    if (day < first_day_) {
      return false;
    }
    const bool any_day = std::ranges::none_of(rule_.days, std::identity{});
    return any_day || rule_.days[weekday_of(day)];
  }

  base::LocalDateTime reading_on(sys_days day) const {
    const year_month_day date(day);
    return {static_cast<int>(date.year()),
            static_cast<unsigned>(date.month()),
            static_cast<unsigned>(date.day()),
            first_.hour,
            first_.minute,
            first_.second};
  }

  PlainRule rule_;
  base::LocalDateTime first_;
  sys_days first_day_;
  sys_days period_start_;
  std::int64_t period_ = 0;
  std::int64_t offset_ = 0;  // the day within the period
  std::int64_t yielded_ = 0;
  std::optional<base::LocalDateTime> to_;
};

}  // namespace

std::optional<platform::SeriesRule> plain_series_rule(std::string_view rule,
                                                      const base::LocalDateTime& first,
                                                      bool date_only) {
  auto read = read_plain_rule(rule);
  if (!read || !base::is_valid_local_time(first)) {
    return std::nullopt;
  }
  base::LocalDateTime start = first;
  if (date_only) {
    start.hour = start.minute = start.second = 0;
  }
  platform::SeriesRule series;
  series.end = read->until;
  series.steps = std::make_unique<PlainSteps>(*read, start);
  return series;
}

}  // namespace mirevast::calendar
