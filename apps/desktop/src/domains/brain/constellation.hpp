#pragma once
// The whole graph at once for the brain page's drawing: the twenty hub summaries, up to 120
// nodes of every hub that has any, the newest 2,000 active edges among the listed nodes, and
// the total of nodes the hubs count.

#include <cstdint>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "domains/brain/brain_cloud.hpp"
#include "domains/brain/brain_node.hpp"
#include "domains/brain/hub_summaries.hpp"

namespace mirevast::brain {

inline constexpr std::uint64_t kConstellationHubNodes = 120;
inline constexpr std::uint64_t kConstellationEdges = 2000;

struct ConstellationEdge {
  std::string id;
  std::string from;
  std::string to;
  std::string relation_type;
  std::string confidence_class;

  bool operator==(const ConstellationEdge&) const = default;
};

struct BrainConstellation {
  std::vector<HubSummary> hubs;
  std::vector<BrainNode> nodes;
  std::vector<ConstellationEdge> edges;
  std::int64_t total = 0;
};

// {"hubs", "nodes", "edges", "total"}, written as the text of the answer: thousands of nodes
// built as values first cost more than all the reads behind them.
Json constellation_json(const BrainConstellation& constellation);

BrainResult<BrainConstellation> build_constellation(const BrainCloudContext& context);

// The edges between two different listed nodes, in their order.
std::vector<ConstellationEdge> filter_constellation_edges(std::vector<ConstellationEdge> edges,
                                                          const std::vector<BrainNode>& nodes);

}  // namespace mirevast::brain
