#pragma once
// Business dates as the system stores them: "YYYY-MM-DD" texts. Reading is strict (four-digit
// year, two-digit month and day, a day that exists), so a text that reads is a real date in
// every form that needs one (an invoice, an XRechnung).

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace mirevast::base {

// The date of a "YYYY-MM-DD" text; none for any other text, also for 2025-02-30.
std::optional<std::chrono::year_month_day> parse_calendar_date(std::string_view text);

// "YYYY-MM-DD"; a year outside 0 to 9999 is written with as many digits as it has.
std::string calendar_date_text(std::chrono::year_month_day date);

// The date as German texts write it: "TT.MM.JJJJ", "31.01.2024".
std::string german_date_text(std::chrono::year_month_day date);

// The date `days` after `date` (before it when negative); none when the result is no
// representable date.
std::optional<std::chrono::year_month_day> add_days(std::chrono::year_month_day date,
                                                    long long days);

// Today on the machine's clock in its local time zone, "YYYY-MM-DD".
std::string local_today();

}  // namespace mirevast::base
