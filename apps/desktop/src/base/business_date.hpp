#pragma once
// The days a business record (a payout, an invoice, a subscription, a booking) may fall on:
// real "YYYY-MM-DD" dates of the years 1900 to 2999. "0000-01-01" is a date of the calendar,
// but no day money moved on, and a year of five digits is no date of this form at all.

#include <chrono>
#include <optional>
#include <string_view>

namespace mirevast::base {

inline constexpr int kFirstBusinessYear = 1900;
inline constexpr int kLastBusinessYear = 2999;

// parse_calendar_date within the business years.
std::optional<std::chrono::year_month_day> parse_business_date(std::string_view text);

}  // namespace mirevast::base
