#pragma once
// Calendar dates written exactly "YYYY-MM-DD": a day the calendar has, four digits of year and
// two each of month and day, nothing before or after. "2025-13-01", "2025-02-30" and
// "5.1.2025" are no dates.

#include <chrono>
#include <optional>
#include <string_view>

namespace mirevast::base {

std::optional<std::chrono::year_month_day> parse_calendar_date(std::string_view text);

}  // namespace mirevast::base
