#include "platform/linux/libical_series_rules.hpp"

#include <libical/ical.h>

#include <string>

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

class LibicalSteps final : public SeriesSteps {
 public:
  explicit LibicalSteps(icalrecur_iterator* iterator) : iterator_(iterator) {}
  ~LibicalSteps() override { icalrecur_iterator_free(iterator_); }
  LibicalSteps(const LibicalSteps&) = delete;
  LibicalSteps& operator=(const LibicalSteps&) = delete;

  std::optional<base::LocalDateTime> next() override {
    const icaltimetype next = icalrecur_iterator_next(iterator_);
    if (icaltime_is_null_time(next)) {
      return std::nullopt;
    }
    return reading_of(next);
  }

 private:
  icalrecur_iterator* iterator_;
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
  icalrecur_iterator* iterator =
      icalrecur_iterator_new(recurrence, floating_time(first, date_only));
  if (iterator == nullptr) {
    icalerror_clear_errno();
    return std::nullopt;
  }
  read.steps = std::make_unique<LibicalSteps>(iterator);
  return read;
}

}  // namespace mirevast::platform
