#pragma once
// One page of a hub's nodes: the active knowledge nodes of its domain first, newest first, and
// for a hub over a business table the table's rows after them, read-only, while the page has
// room. The pages run on one sequence, so the table rows continue where the knowledge nodes of
// the hub ended: none is skipped and none shown twice from one page to the next. A page asked
// for with its total also carries how many entries the hub holds on that sequence.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/brain/brain_cloud.hpp"
#include "domains/brain/brain_node.hpp"

namespace mirevast::brain {

inline constexpr std::uint64_t kDefaultNodePage = 100;
inline constexpr std::uint64_t kLargestNodePage = 500;

// The page asked for: the limit clamped to 1..500, and the offset.
struct NodeWindow {
  std::uint64_t limit = kDefaultNodePage;
  std::uint64_t offset = 0;
  std::uint64_t page() const;
};

struct NodePage {
  std::vector<BrainNode> nodes;
  std::int64_t total = 0;  // the hub's entries: its knowledge nodes and, for a Table hub, rows
};

// The cluster narrows the knowledge nodes of a Domain hub (as their node type) and the rows of
// a Table hub (as one of its static clusters).
BrainResult<std::vector<BrainNode>> list_cloud_brain_nodes(
    const BrainCloudContext& context, std::string_view hub,
    const std::optional<std::string>& cluster, std::uint64_t limit, std::uint64_t offset);

// The same page with the total of the hub (or of its cluster).
BrainResult<NodePage> list_cloud_brain_node_page(const BrainCloudContext& context,
                                                 std::string_view hub,
                                                 const std::optional<std::string>& cluster,
                                                 NodeWindow window);

}  // namespace mirevast::brain
