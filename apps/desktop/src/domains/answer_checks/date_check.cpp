/*
 * Compares the dates in a reply with the one calculated from the user's message and overwrites
 * those that narrowly miss it. Without a date offset in the message the text passes through
 * unchanged as not applicable. Otherwise the wrong mentions are collected first and replaced
 * afterwards, because their positions refer to the text as it was searched.
 */
#include "domains/answer_checks/date_check.hpp"

#include <array>
#include <chrono>
#include <cstdlib>
#include <ranges>
#include <vector>

#include <fmt/format.h>

#include "base/calendar_date.hpp"
#include "domains/routing/date_math.hpp"

namespace mirevast::answer_checks {

namespace {

using std::chrono::sys_days;
using std::chrono::year_month_day;

// In calendar order, as the month number minus 1 is the index.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "Januar", "Februar", "März",      "April",   "Mai",      "Juni",
    "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

// A week either way: a date that close to the result is a miscalculation of it.
constexpr int kNearMissDays = 7;

// "1. März 2024"
std::string long_german_date(const year_month_day& date) {
  return fmt::format("{}. {} {}", static_cast<unsigned>(date.day()),
                     kMonthNames[static_cast<unsigned>(date.month()) - 1],
                     static_cast<int>(date.year()));
}

// The base date is spared because a reply may quote it, and with a short offset it lies within the
// week. For 31.01.2024 plus 30 days the result is 1 March 2024: "2. März 2024" is one day off and
// counts as a miss, "31.01.2024" does not.
bool is_near_miss(const routing::DateMention& mention, const routing::DateOffset& offset) {
  if (mention.date == offset.result || mention.date == offset.base) {
    return false;
  }
  // Subtracting sys_days counts real days, also across month ends and leap days.
  auto distance = (sys_days{mention.date} - sys_days{offset.result}).count();
  return std::abs(distance) <= kNearMissDays;
}

}  // namespace

CheckStep check_reply_date(std::string text, const ReplyFacts& facts) {
  auto offset = routing::resolve_date_offset(facts.user_message);
  if (!offset) {
    return {std::move(text), CheckStatus::not_applicable, std::nullopt};
  }
  std::vector<routing::DateMention> wrong;
  for (const routing::DateMention& mention : routing::find_date_mentions(text)) {
    if (is_near_miss(mention, *offset)) {
      wrong.push_back(mention);
    }
  }
  if (wrong.empty()) {
    return {std::move(text), CheckStatus::passed, std::nullopt};
  }
  std::string result = long_german_date(offset->result);
  // From the last to the first, so that the spans still to replace keep their places.
  for (const routing::DateMention& mention : std::views::reverse(wrong)) {
    // The long form is written whatever form the mention had, so the length can change; going
    // backwards relies on the mentions being in text order.
    text.replace(mention.start, mention.end - mention.start, result);
  }
  // Sign and amount are printed apart, so an offset of -5 reads "- 5 Tage".
  std::string finding = fmt::format(
      "Korrektur: Das Datum ist der {} — {} {} {} Tage, mit Schaltjahr gerechnet.", result,
      base::german_date_text(offset->base), offset->days < 0 ? "-" : "+", std::abs(offset->days));
  return {std::move(text), CheckStatus::repaired, std::move(finding)};
}

}  // namespace mirevast::answer_checks
