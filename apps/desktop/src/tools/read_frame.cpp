/*
 * Turns the arguments and rows of a list read into an outcome whose message and evidence agree on
 * how complete the list is. read_period settles the dates first, and cloud_list_count can supply
 * the exactness flag and count for a hosted page. list_outcome builds the count sentence and
 * evidence from those, and period_list_outcome adds the period to both. The count means something
 * only while count_exact is true.
 */
#include "tools/read_frame.hpp"

#include <fmt/format.h>

#include <chrono>

#include "base/unicode_space.hpp"

namespace mirevast::tools {

namespace {

int current_utc_year() {
  // system_clock counts in UTC, so the year changes at midnight UTC, not at local midnight.
  const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
  return static_cast<int>(std::chrono::year_month_day{today}.year());
}

// The trimmed text of a non-blank string member; empty otherwise.
std::string period_bound(const Json& arguments, std::string_view name) {
  if (!arguments.is_object()) {
    return {};
  }
  const auto found = arguments.find(name);
  if (found == arguments.end() || !found->is_string()) {
    return {};
  }
  return std::string(base::trim_white_space(found->get_ref<const std::string&>()));
}

std::string period_sentence(const ReadPeriod& period) {
  if (period.range_defaulted) {
    return fmt::format(
        "Zeitraum {} bis {} — kein Zeitraum angegeben, daher das laufende Kalenderjahr. Falls "
        "ein anderer gemeint war, erneut mit Zeitraum fragen.",
        period.from, period.to);
  }
  return fmt::format("Zeitraum {} bis {}.", period.from, period.to);
}

}  // namespace

ReadPeriod read_period(const Json& arguments, int year) {
  const int shown_year = year == 0 ? current_utc_year() : year;
  ReadPeriod period{period_bound(arguments, "from"), period_bound(arguments, "to"), false};
  // Taken before the gaps below are filled, since afterwards neither bound is empty. A call with
  // only from "2023-05-01" and year 2024 ends at "2024-12-31" and is not marked as defaulted.
  period.range_defaulted = period.from.empty() && period.to.empty();
  if (period.from.empty()) {
    period.from = fmt::format("{:04}-01-01", shown_year);
  }
  if (period.to.empty()) {
    period.to = fmt::format("{:04}-12-31", shown_year);
  }
  return period;
}

std::pair<bool, std::int64_t> cloud_list_count(std::optional<std::int64_t> total,
                                               std::size_t rows) {
  // A stated total wins over the rows on the page: total 120 with 50 rows gives {true, 120}.
  // Without one, 50 rows give {false, 0}, where the 0 is only a filler.
  if (total) {
    return {true, *total};
  }
  return {rows == 0, 0};
}

std::string count_sentence(bool count_exact, std::int64_t count, std::string_view noun,
                           std::size_t shown) {
  // An unknown total is worded with the rows shown as a lower bound; count is not read here.
  if (!count_exact) {
    return fmt::format(
        "Mindestens {} {} — die Gesamtzahl steht nicht fest, weil nur ein Ausschnitt geladen "
        "wurde. Für eine vollständige Antwort den Zeitraum eingrenzen oder gezielt suchen; keine "
        "Summe oder Gesamtaussage aus diesem Ausschnitt ableiten.",
        shown, noun);
  }
  // The sign is checked before the cast, because a negative count would wrap to a huge unsigned
  // number. Count 120 with 50 shown takes this branch; 50 with 50 falls through to the plain
  // sentence.
  if (count > 0 && static_cast<std::uint64_t>(count) > shown) {
    return fmt::format(
        "{} {}. Die ersten {} sind hier aufgeführt — für die übrigen den Zeitraum eingrenzen "
        "oder gezielt suchen. Aus diesem Ausschnitt keine Summe oder Gesamtaussage für den "
        "ganzen Zeitraum ableiten.",
        count, noun, shown);
  }
  return fmt::format("{} {}.", count, noun);
}

ToolOutcome list_outcome(std::string_view noun, std::string_view store, bool count_exact,
                         std::int64_t count, std::vector<Json> items) {
  // Read before the items are moved into the evidence, as the vector's size can't be relied on
  // afterwards.
  const std::size_t shown = items.size();
  const bool has_more = !count_exact || count > static_cast<std::int64_t>(shown);
  // An unknown count is written as null, so that the filler number can't be read as a real total.
  Json evidence{{"count", count_exact ? Json(count) : Json(nullptr)},
                {"count_exact", count_exact},
                {"shown", shown},
                {"has_more", has_more},
                {"complete", !has_more},
                {"store", store},
                {"items", std::move(items)}};
  return ok_outcome(count_sentence(count_exact, count, noun, shown), std::move(evidence));
}

ToolOutcome period_list_outcome(std::string_view noun, std::string_view store,
                                const ReadPeriod& period, bool count_exact, std::int64_t count,
                                std::vector<Json> items) {
  ToolOutcome outcome = list_outcome(noun, store, count_exact, count, std::move(items));
  outcome.message += " " + period_sentence(period);
  outcome.evidence["from"] = period.from;
  outcome.evidence["to"] = period.to;
  outcome.evidence["range_defaulted"] = period.range_defaulted;
  return outcome;
}

}  // namespace mirevast::tools
