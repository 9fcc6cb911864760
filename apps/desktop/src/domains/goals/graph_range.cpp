/*
 * Translates a range key into a range, and a range into its start, either as an SQLite date
 * modifier or as a UTC time text. One table serves all three functions, so a new range needs just
 * one row. `all` has no row, and its absence is what "no lower bound" means to the callers.
 */
#include "domains/goals/graph_range.hpp"

#include <array>

#include "base/rfc3339_time.hpp"

namespace mirevast::goals {

namespace {

struct RangeKey {
  std::string_view key;
  BrainGraphRange range;
  std::string_view modifier;
  // The same length as `modifier`, in seconds: 7 days are 7 × 86,400 = 604,800. Both must change
  // together, or the two starts drift apart.
  std::chrono::seconds span;
};

constexpr std::array<RangeKey, 5> kRanges = {{
    {"now", BrainGraphRange::last_day, "-1 day", std::chrono::seconds(86'400)},
    {"7d", BrainGraphRange::last_week, "-7 days", std::chrono::seconds(604'800)},
    {"30d", BrainGraphRange::last_30_days, "-30 days", std::chrono::seconds(2'592'000)},
    {"90d", BrainGraphRange::last_90_days, "-90 days", std::chrono::seconds(7'776'000)},
    {"1y", BrainGraphRange::last_year, "-365 days", std::chrono::seconds(31'536'000)},
}};

// Points into the constant table, so the pointer stays valid; null for `all`.
const RangeKey* find_range(BrainGraphRange range) {
  for (const RangeKey& known : kRanges) {
    if (known.range == range) {
      return &known;
    }
  }
  return nullptr;
}

}  // namespace

BrainGraphRange parse_brain_graph_range(std::string_view key) {
  for (const RangeKey& known : kRanges) {
    if (known.key == key) {
      return known.range;
    }
  }
  // An unknown or empty key, such as "2w", widens to everything instead of failing.
  return BrainGraphRange::all;
}

std::optional<std::string_view> local_range_modifier(BrainGraphRange range) {
  const RangeKey* known = find_range(range);
  return known ? std::optional(known->modifier) : std::nullopt;
}

std::optional<std::string> brain_range_start(BrainGraphRange range,
                                             std::chrono::sys_time<std::chrono::nanoseconds> now) {
  const RangeKey* known = find_range(range);
  if (known == nullptr) {
    return std::nullopt;
  }
  return base::format_utc(now - known->span);
}

}  // namespace mirevast::goals
