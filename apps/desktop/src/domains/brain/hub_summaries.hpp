#pragma once
// What the brain page lists first: every hub of the catalogue with how many things it holds,
// and the clusters inside one hub with theirs. Counts never move rows ("count=exact" over a
// range of one row); a hub's count adds its business table's rows and the active knowledge
// nodes of its domain, while a static cluster counts table rows only.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "domains/brain/brain_cloud.hpp"
#include "domains/brain/hub_catalogue.hpp"

namespace mirevast::brain {

struct HubSummary {
  std::string id;
  std::string label;
  std::string branch;
  std::int64_t count = 0;
  bool referenced = false;  // a Table hub, whose nodes stand for a business table's rows
};

struct ClusterSummary {
  std::string hub;
  std::string id;
  std::string label;
  std::int64_t count = 0;
};

Json hub_summary_json(const HubSummary& summary);
Json cluster_summary_json(const ClusterSummary& summary);

BrainResult<HubSummary> summarize_hub(const BrainCloudContext& context,
                                      std::string_view organization_id, const BrainHub& hub);
BrainResult<ClusterSummary> summarize_cluster(const BrainCloudContext& context,
                                              std::string_view organization_id, const BrainHub& hub,
                                              const BrainCluster& cluster);

// All twenty, counted at once, in catalogue order.
BrainResult<std::vector<HubSummary>> list_hub_summaries(const BrainCloudContext& context);
BrainResult<std::vector<ClusterSummary>> list_hub_clusters(const BrainCloudContext& context,
                                                           std::string_view hub);

// The nodes of every hub but the relationships hub; unknown ids add nothing.
std::int64_t sum_hub_node_counts(std::span<const HubSummary> summaries);

// One cluster per distinct value (compared byte for byte), in ascending byte order.
std::vector<ClusterSummary> group_clusters(std::string_view hub,
                                           const std::vector<std::string>& values);

}  // namespace mirevast::brain
