/*
 * Moves a schedule between its JSON form, the variant and German text for the user. Reading checks
 * only the shape, so zero minutes or an `at` of "99:99" is read without error and is refused only
 * by validate_schedule. Code that takes in a new schedule therefore needs both steps, and
 * describe_schedule must cope with values that were never validated.
 */
#include "domains/automation/schedule.hpp"

#include <fmt/core.h>

#include <limits>

#include "base/echoed_value.hpp"
#include "base/json.hpp"
#include "base/json_parse.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::automation {

namespace {

// Takes whole numbers up to 4294967295. The second branch admits a zero that is held as a signed
// integer; negative numbers, fractions and strings all end in the error.
std::expected<std::uint32_t, std::string> read_minutes(const Json& value) {
  if (value.is_number_unsigned() &&
      value.get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()) {
    return static_cast<std::uint32_t>(value.get<std::uint64_t>());
  }
  if (value.is_number_integer() && value.get<std::int64_t>() == 0) {
    return 0;
  }
  return std::unexpected(
      "invalid value for minutes: expected u32 in struct variant "
      "Schedule::Every");
}

// Digits only, one or two of them, up to `largest`.
std::optional<unsigned> read_clock_number(std::string_view digits, unsigned largest) {
  // An empty part, as the hour in ":30", is refused here. The limit of two digits also keeps
  // `value` at 99 or below, so the sum cannot overflow.
  if (digits.empty() || digits.size() > 2) {
    return std::nullopt;
  }
  unsigned value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  return value <= largest ? std::optional(value) : std::nullopt;
}

}  // namespace

std::expected<Schedule, std::string> read_schedule_value(const Json& value) {
  if (!value.is_object()) {
    return std::unexpected("invalid type: expected internally tagged enum Schedule");
  }
  const auto kind = value.find("kind");
  if (kind == value.end()) {
    return std::unexpected("missing field `kind`");
  }
  // The tag is compared as a JSON value, so a `kind` that is not a string matches neither name and
  // falls through to the unknown-variant error.
  if (*kind == "every") {
    const auto minutes = value.find("minutes");
    if (minutes == value.end()) {
      return std::unexpected("missing field `minutes` in struct variant Schedule::Every");
    }
    auto read = read_minutes(*minutes);
    if (!read) {
      return std::unexpected(std::move(read).error());
    }
    return EverySchedule{*read};
  }
  if (*kind == "daily") {
    const auto at = value.find("at");
    if (at == value.end()) {
      return std::unexpected("missing field `at` in struct variant Schedule::Daily");
    }
    if (!at->is_string()) {
      return std::unexpected("invalid type for at: expected a string in Schedule::Daily");
    }
    return DailySchedule{at->get<std::string>()};
  }
  return std::unexpected("unknown variant: expected `every` or `daily` as field identifier");
}

std::expected<Schedule, std::string> parse_schedule(std::string_view text) {
  auto value = base::parse_json(text, {.refuse_duplicate_members = true});
  if (!value) {
    return std::unexpected(base::describe(value.error()));
  }
  return read_schedule_value(*value);
}

std::string write_schedule(const Schedule& schedule) {
  if (const auto* every = std::get_if<EverySchedule>(&schedule)) {
    // Doubled braces are fmt's way of writing one literal brace.
    return fmt::format(R"({{"kind":"every","minutes":{}}})", every->minutes);
  }
  // dump() adds the quotes and escapes the text, so a quotation mark inside `at` cannot end the
  // JSON string early. `at` may hold such text because it is kept as entered.
  return fmt::format(R"({{"kind":"daily","at":{}}})",
                     Json(std::get<DailySchedule>(schedule).at).dump());
}

std::optional<TimeOfDay> read_time_of_day(std::string_view at) {
  const std::string_view trimmed = base::trim_white_space(at);
  // Splits at the first colon. "08:30:15" leaves "30:15" for the minutes, which is longer than two
  // characters and so refused.
  const auto colon = trimmed.find(':');
  if (colon == std::string_view::npos) {
    return std::nullopt;
  }
  const auto hour = read_clock_number(trimmed.substr(0, colon), 23);
  const auto minute = read_clock_number(trimmed.substr(colon + 1), 59);
  if (!hour || !minute) {
    return std::nullopt;
  }
  return TimeOfDay{*hour, *minute};
}

std::optional<std::string> validate_schedule(const Schedule& schedule) {
  if (const auto* every = std::get_if<EverySchedule>(&schedule)) {
    // The unsigned count cannot be negative, so the lower bound only catches zero.
    if (every->minutes < 1 || every->minutes > kMaxEveryMinutes) {
      return fmt::format("Alle {} Minuten geht nicht — erlaubt sind 1 bis {}.", every->minutes,
                         kMaxEveryMinutes);
    }
    return std::nullopt;
  }
  const std::string& at = std::get<DailySchedule>(schedule).at;
  if (!read_time_of_day(at)) {
    return fmt::format("„{}“ ist keine Uhrzeit der Form 08:30.", base::echoed_value(at));
  }
  return std::nullopt;
}

std::string describe_schedule(const Schedule& schedule) {
  if (const auto* every = std::get_if<EverySchedule>(&schedule)) {
    if (every->minutes == 1) {
      return "jede Minute";
    }
    // 120 reads as "alle 2 Stunden" and 90 as "alle 90 Minuten". Zero is divisible by 60 too, so
    // the second test keeps it out of the hours form.
    if (every->minutes % 60 == 0 && every->minutes > 0) {
      return fmt::format("alle {} Stunden", every->minutes / 60);
    }
    return fmt::format("alle {} Minuten", every->minutes);
  }
  return "täglich um " + std::get<DailySchedule>(schedule).at;
}

}  // namespace mirevast::automation
