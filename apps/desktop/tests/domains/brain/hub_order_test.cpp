/*
 * Checks the order of hub counts: a stable sort over the shared three-way comparison puts larger
 * counts first and settles equal counts by the fixed hub order, where names outside that order
 * share one rank after the listed ones.
 */
#include "domains/brain/hub_order.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace mirevast::brain {
namespace {

std::vector<std::string_view> sorted_names(std::vector<HubCount> hubs) {
  std::stable_sort(hubs.begin(), hubs.end(), [](const HubCount& a, const HubCount& b) {
    return compare_hub_counts(a, b) < 0;
  });
  std::vector<std::string_view> names;
  for (const auto& hub : hubs) {
    names.push_back(hub.first);
  }
  return names;
}

TEST(BrainHubOrder, LargerCountFirstThenHubRank) {
  EXPECT_EQ(sorted_names({{"banking", 3}, {"goals", 3}}),
            (std::vector<std::string_view>{"goals", "banking"}));
  EXPECT_EQ(sorted_names({{"identity", 1}, {"history", 5}}),
            (std::vector<std::string_view>{"history", "identity"}));
}

TEST(BrainHubOrder, UnlistedNamesRankLastAndKeepTheirOrder) {
  // The match is case-sensitive, so "History" is as unlisted as "zeta"; both tie and keep their
  // input order. "identity" has rank 0 but comes last, because its count of 1 outweighs rank.
  EXPECT_EQ(sorted_names({{"identity", 1}, {"zeta", 2}, {"History", 2}, {"history", 2}}),
            (std::vector<std::string_view>{"history", "zeta", "History", "identity"}));
  EXPECT_EQ(hub_rank("identity"), 0u);
  EXPECT_EQ(hub_rank("history"), 19u);
  EXPECT_EQ(hub_rank("unknown"), kBrainHubOrder.size());
}

}  // namespace
}  // namespace mirevast::brain
