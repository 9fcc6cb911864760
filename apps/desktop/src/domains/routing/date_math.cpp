/*
 * Finds German dates in free text by regular expression and computes a new date from a number of
 * days named after one. Both public searches share one date pattern and one reader, which turns a
 * match into a calendar date or into nothing. The arithmetic then looks at a limited stretch after
 * the first date, for a signed offset first and for a payment term if there is none. A failed step
 * hands back an empty optional, so no half-read result reaches the note text.
 */
#include "domains/routing/date_math.hpp"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <array>
#include <charconv>
#include <cstdlib>

#include <fmt/format.h>

#include "base/calendar_date.hpp"
#include "base/regex_pattern.hpp"
#include "base/unicode_case.hpp"
#include "base/utf8.hpp"

namespace mirevast::routing {

namespace {

using std::chrono::year_month_day;

// read_date relies on the group order: 1 day, 2 month as digits, 3 month as a name, 4 year. Of
// groups 2 and 3 one takes part in a match, so "1.3.2024" fills 2 and "1. März 2024" fills 3.
constexpr std::string_view kDatePattern =
    R"((?i)\b(\d{1,2})\.\s*(?:(\d{1,2})\.|(januar|februar|märz|marz|april|mai|juni|juli|august|september|oktober|november|dezember))\s*(\d{4})\b)";

// A sign or its word is required, so a bare "14 Tage" does not match and is left to the payment
// term pattern.
constexpr std::string_view kOffsetPattern =
    R"((?i)(\+|-|\bplus\b|\bminus\b)\s*(\d{1,4})\s*tage?n?\b)";

// Verbose mode: the blanks only separate the pieces. Each alternative has one number group.
constexpr std::string_view kPaymentTermPattern =
    R"(zahlungsziel \s* (?:von \s*)? (\d{1,4}) \s* tage?n?
     | (\d{1,4}) \s* tage?n? \s* zahlungsziel
     | (?:zahlbar|f(?:ä|ae)llig) \s+ (?:in|nach|binnen) \s* (\d{1,4}) \s* tage?n?
     | (?:binnen|innerhalb \s+ von|frist \s+ von) \s* (\d{1,4}) \s* tage?n?
     | \bnach \s+ (\d{1,4}) \s* tagen\b)";

constexpr std::size_t kWindowChars = 120;

struct MonthName {
  std::string_view name;
  unsigned number;
};

// Every month name in kDatePattern needs a row here, or read_date drops the date.
constexpr std::array<MonthName, 13> kMonthNames = {{
    {"januar", 1},
    {"februar", 2},
    {"märz", 3},
    {"marz", 3},
    {"april", 4},
    {"mai", 5},
    {"juni", 6},
    {"juli", 7},
    {"august", 8},
    {"september", 9},
    {"oktober", 10},
    {"november", 11},
    {"dezember", 12},
}};

const base::RegexPattern& date_pattern() {
  static const base::RegexPattern pattern(kDatePattern);
  return pattern;
}

const base::RegexPattern& offset_pattern() {
  static const base::RegexPattern pattern(kOffsetPattern);
  return pattern;
}

const base::RegexPattern& payment_term_pattern() {
  static const base::RegexPattern pattern(kPaymentTermPattern, PCRE2_CASELESS | PCRE2_EXTENDED);
  return pattern;
}

// ASCII digits only: \d also takes other scripts' digits, which name no number here.
std::optional<int> parse_number(std::optional<std::string_view> digits) {
  if (!digits) {
    return std::nullopt;
  }
  int value = 0;
  auto [end, ec] = std::from_chars(digits->data(), digits->data() + digits->size(), value);
  if (ec != std::errc() || end != digits->data() + digits->size()) {
    return std::nullopt;
  }
  return value;
}

std::optional<year_month_day> read_date(const base::RegexMatch& match) {
  auto day = parse_number(match.group(1));
  auto year = parse_number(match.group(4));
  std::optional<unsigned> month;
  if (auto number = parse_number(match.group(2))) {
    month = static_cast<unsigned>(*number);
  } else if (auto name = match.group(3)) {
    month = month_number(base::to_lower(*name));
  }
  if (!day || !month || !year) {
    return std::nullopt;
  }
  year_month_day date{std::chrono::year{*year}, std::chrono::month{*month},
                      std::chrono::day{static_cast<unsigned>(*day)}};
  // The pattern lets through any one or two digits, so 31.02.2024 or a month 13 is turned away
  // here.
  if (!date.ok()) {
    return std::nullopt;
  }
  return date;
}

std::optional<int> offset_days(std::string_view window) {
  auto match = offset_pattern().find(window);
  if (!match) {
    return std::nullopt;
  }
  auto days = parse_number(match->group(2));
  if (!days) {
    return std::nullopt;
  }
  std::string direction = base::to_lower(match->group(1).value_or(""));
  return direction == "minus" || direction == "-" ? -*days : *days;
}

std::optional<int> payment_term_days(std::string_view window) {
  auto match = payment_term_pattern().find(window);
  if (!match) {
    return std::nullopt;
  }
  // Each alternative fills a different group, so the first one set is the number: "zahlbar in 14
  // Tagen" leaves 1 and 2 unset and gives 14 from group 3.
  for (std::size_t group = 1; group < match->groups.size(); ++group) {
    if (match->group(group)) {
      return parse_number(match->group(group));
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<unsigned> month_number(std::string_view lower_name) {
  for (const MonthName& month : kMonthNames) {
    if (month.name == lower_name) {
      return month.number;
    }
  }
  return std::nullopt;
}

std::optional<DateOffset> resolve_date_offset(std::string_view text) {
  auto match = date_pattern().find(text);
  if (!match) {
    return std::nullopt;
  }
  auto base = read_date(*match);
  if (!base) {
    return std::nullopt;
  }
  std::string_view window = base::utf8_prefix(text.substr(match->end), kWindowChars);
  // A signed offset wins even when a payment term stands before it: after the date, "Zahlungsziel
  // 30 Tage, +5 Tage" gives 5.
  auto days = offset_days(window);
  if (!days) {
    days = payment_term_days(window);
  }
  if (!days) {
    return std::nullopt;
  }
  // Going through sys_days counts real calendar days across month ends and leap years: 15.03.2024
  // plus 30 is 14.04.2024, and 01.03.2024 minus 1 is 29.02.2024.
  year_month_day result{std::chrono::sys_days{*base} + std::chrono::days{*days}};
  if (!result.ok()) {
    return std::nullopt;
  }
  return DateOffset{*base, *days, result};
}

std::string format_date_arithmetic_note(const DateOffset& offset) {
  return fmt::format(
      "Deterministisch berechnetes Datum (bereits korrekt geprüft, NICHT selbst nachrechnen oder "
      "abweichen): {} {} {} Tage = {}. Verwende in deiner Antwort exakt dieses Ergebnis.",
      base::german_date_text(offset.base), offset.days < 0 ? "-" : "+", std::abs(offset.days),
      base::german_date_text(offset.result));
}

std::vector<DateMention> find_date_mentions(std::string_view text) {
  std::vector<DateMention> mentions;
  for (const base::RegexMatch& match : date_pattern().find_all(text)) {
    // An unreal date is skipped and the search goes on, whereas resolve_date_offset gives up when
    // its first match is unreal.
    if (auto date = read_date(match)) {
      mentions.push_back({match.start, match.end, *date});
    }
  }
  return mentions;
}

}  // namespace mirevast::routing
