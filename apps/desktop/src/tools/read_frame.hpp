#pragma once
// What the agent's list reads share: the count sentence that tells the model whether it sees
// the whole list, the list evidence, and the period a read covers when the call names none
// (the current calendar year, said so in the message so that the model can ask again).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json.hpp"
#include "tools/tool_outcome.hpp"

namespace mirevast::tools {

// Where the listed rows came from.
inline constexpr std::string_view kStoreLocal = "local";
inline constexpr std::string_view kStoreCloud = "cloud";
inline constexpr std::string_view kStoreDevice = "device";
inline constexpr std::string_view kStoreShop = "shop";

// The most items a list read hands the model.
inline constexpr std::size_t kMostListedItems = 50;

struct ReadPeriod {
  std::string from;
  std::string to;
  bool range_defaulted = false;
};

// "from" and "to", trimmed, when they are non-blank strings; else the first or last day of
// `year` (the current UTC year when 0). Defaulted only when neither was usable.
ReadPeriod read_period(const Json& arguments, int year = 0);

// How many rows a hosted list holds by what its first page says: the total the backend states;
// without one, exactly 0 for an empty page and not known otherwise.
std::pair<bool, std::int64_t> cloud_list_count(std::optional<std::int64_t> total, std::size_t rows);

// The German count sentence at offset 0.
std::string count_sentence(bool count_exact, std::int64_t count, std::string_view noun,
                           std::size_t shown);

// {count, count_exact, shown, has_more, complete, store, items}; the items are cut by the caller.
ToolOutcome list_outcome(std::string_view noun, std::string_view store, bool count_exact,
                         std::int64_t count, std::vector<Json> items);

// The list outcome with from, to and range_defaulted, and the period sentence after the count.
ToolOutcome period_list_outcome(std::string_view noun, std::string_view store,
                                const ReadPeriod& period, bool count_exact, std::int64_t count,
                                std::vector<Json> items);

}  // namespace mirevast::tools
