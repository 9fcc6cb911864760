#pragma once
// The two reads of the brain graph that go through remote functions: a text search over the
// account's knowledge nodes, and the relationships of one node with the node at each other end.
// Shared by the brain page's commands and the chat turn's graph context.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "domains/brain/brain_cloud.hpp"
#include "domains/brain/brain_node.hpp"

namespace mirevast::brain {

inline constexpr std::uint64_t kDefaultSearchLimit = 50;
inline constexpr std::uint64_t kLargestSearchLimit = 200;

struct NodeRelationship {
  std::string edge_id;
  std::string relation_type;
  std::string direction;  // "out" for an edge that leaves the node asked about
  std::string other_node_id;
  std::string other_label;
  std::string other_node_type;
  std::optional<std::string> other_hub;
  std::string confidence_class;
};

Json node_relationship_json(const NodeRelationship& relationship);

// A blank query finds nothing without a request; the limit is clamped to 1..200. A hit without
// a domain is shown in the knowledge hub.
BrainResult<std::vector<BrainNode>> search_cloud_brain_nodes(const BrainCloudContext& context,
                                                             std::string_view query,
                                                             std::uint64_t limit);

BrainResult<std::vector<NodeRelationship>> list_cloud_node_relationships(
    const BrainCloudContext& context, std::string_view node_id);

}  // namespace mirevast::brain
