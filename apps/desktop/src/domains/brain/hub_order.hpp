#pragma once
// The fixed order of the brain graph's hubs, used to break ties wherever hubs are ranked by a
// count, so that the same data always lists in the same order.

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace mirevast::brain {

inline constexpr std::array<std::string_view, 20> kBrainHubOrder = {
    "identity",      "preferences", "goals",    "projects",   "people",
    "relationships", "commerce",    "invoices", "banking",    "payouts",
    "trading",       "networking",  "calendar", "apps",       "automations",
    "assets",        "knowledge",   "patterns", "hypotheses", "history",
};

// A hub's place in kBrainHubOrder (exact, case-sensitive); unlisted names rank after all.
std::size_t hub_rank(std::string_view hub);

using HubCount = std::pair<std::string_view, std::uint64_t>;

// less: `a` comes first. Larger counts first, then the lower rank; two unlisted names with
// the same count are equivalent, so a stable sort keeps their order.
std::weak_ordering compare_hub_counts(const HubCount& a, const HubCount& b);

}  // namespace mirevast::brain
