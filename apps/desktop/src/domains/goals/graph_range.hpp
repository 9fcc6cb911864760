#pragma once
// The time range of the overview graph, by the front end's key: "now" (the last 24 hours),
// "7d", "30d", "90d", "1y" (365 days) or everything. Keys compare exactly; any other key
// counts everything rather than fail. The device's counts shift the database's own clock by a
// modifier; the hosted counts take a start moment, computed once per graph.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace mirevast::goals {

enum class BrainGraphRange { last_day, last_week, last_30_days, last_90_days, last_year, all };

BrainGraphRange parse_brain_graph_range(std::string_view key);

// The SQLite modifier ("-7 days"); none for everything.
std::optional<std::string_view> local_range_modifier(BrainGraphRange range);

// `now` minus the range in RFC 3339, UTC, offset "+00:00"; none for everything.
std::optional<std::string> brain_range_start(
    BrainGraphRange range,
    std::chrono::sys_time<std::chrono::nanoseconds> now = std::chrono::system_clock::now());

}  // namespace mirevast::goals
