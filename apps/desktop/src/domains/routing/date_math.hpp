#pragma once
// German dates in free text and the day arithmetic around them. Models get calendar sums
// wrong, so when a message names a date and an offset or payment term, the result is computed
// here and handed to the model as a fixed note.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::routing {

struct DateOffset {
  std::chrono::year_month_day base;
  int days = 0;  // signed: negative moves back in time
  std::chrono::year_month_day result;
};

// Byte positions of a date in the text it was found in.
struct DateMention {
  std::size_t start = 0;
  std::size_t end = 0;
  std::chrono::year_month_day date;
};

// "januar" → 1 … "dezember" → 12 ("märz" and "marz" both 3); the name must be lower-cased.
std::optional<unsigned> month_number(std::string_view lower_name);

// The first date of the text plus the offset or payment term found within the 120
// characters that follow it; none when either is missing or the first date is not real.
std::optional<DateOffset> resolve_date_offset(std::string_view text);

std::string format_date_arithmetic_note(const DateOffset& offset);

// Every real date of the text, in order; matches that name no real date are left out.
std::vector<DateMention> find_date_mentions(std::string_view text);

}  // namespace mirevast::routing
