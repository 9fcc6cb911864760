/*
 * Narrows the strict date reader to the years 1900 to 2999, both included: 1899-12-31 and
 * 3000-01-01 are none.
 */
#include "base/business_date.hpp"

#include "base/calendar_date.hpp"

namespace mirevast::base {

std::optional<std::chrono::year_month_day> parse_business_date(std::string_view text) {
  const auto date = parse_calendar_date(text);
  if (!date || static_cast<int>(date->year()) < kFirstBusinessYear ||
      static_cast<int>(date->year()) > kLastBusinessYear) {
    return std::nullopt;
  }
  return date;
}

}  // namespace mirevast::base
