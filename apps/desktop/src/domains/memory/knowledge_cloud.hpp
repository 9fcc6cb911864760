#pragma once
// The cloud account's knowledge graph: nodes written through the backend's upsert (the same
// node again for the same record, with the new label), edges through its link function (the
// same edge again for the same three values), and both read whole, page by page, for the
// organisation. The graph holds the brain's nodes and edges too; nothing here filters them out.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"

namespace mirevast::memory {

struct CloudNodeRow {
  std::string id;
  std::string node_type;
  std::optional<std::string> ref_table;
  std::optional<std::string> ref_id;
  std::string label;
};

struct CloudEdgeRow {
  std::string id;
  std::string from_node_id;
  std::string to_node_id;
  std::string relation_type;
};

struct CloudKnowledgeGraph {
  std::vector<CloudNodeRow> nodes;
  std::vector<CloudEdgeRow> edges;
};

std::expected<CloudNodeRow, cloud::CloudError> upsert_cloud_knowledge_node(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view node_type,
    std::string_view ref_table, std::string_view ref_id, std::string_view label);

std::expected<CloudEdgeRow, cloud::CloudError> link_cloud_knowledge_nodes(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view from_node_id, std::string_view to_node_id, std::string_view relation_type);

// The node's edges of this relation that lead anywhere but `kept_to_node_id`.
std::expected<void, cloud::CloudError> unlink_other_cloud_edges(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view from_node_id, std::string_view relation_type,
    std::string_view kept_to_node_id);

std::expected<std::vector<CloudNodeRow>, cloud::CloudError> list_cloud_knowledge_nodes(
    const cloud::CloudSettings& settings, std::string_view access_token);
std::expected<std::vector<CloudEdgeRow>, cloud::CloudError> list_cloud_knowledge_edges(
    const cloud::CloudSettings& settings, std::string_view access_token);

// {"nodes": [{"id", "nodeType", "refTable", "refId", "label"}], "edges": [{"id", "fromNodeId",
// "toNodeId", "relationType"}]}, every id a text.
Json cloud_knowledge_graph_json(const CloudKnowledgeGraph& graph);

}  // namespace mirevast::memory
