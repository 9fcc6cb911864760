/*
 * Ranks hubs by their position in a fixed list, so an unlisted name gets 20, and compares counts
 * with the operands swapped to put larger ones first.
 */
#include "domains/brain/hub_order.hpp"

#include <algorithm>

namespace mirevast::brain {

std::size_t hub_rank(std::string_view hub) {
  return static_cast<std::size_t>(std::find(kBrainHubOrder.begin(), kBrainHubOrder.end(), hub) -
                                  kBrainHubOrder.begin());
}

std::weak_ordering compare_hub_counts(const HubCount& a, const HubCount& b) {
  if (a.second != b.second) {
    return b.second <=> a.second;
  }
  return hub_rank(a.first) <=> hub_rank(b.first);
}

}  // namespace mirevast::brain
