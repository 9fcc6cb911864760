#include "domains/brain/graph_search.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::brain {

namespace {

struct SearchRow {
  std::string id;
  std::string node_type;
  std::optional<std::string> domain;
  std::string label;
  std::optional<std::string> summary;
  std::optional<std::string> ref_table;
  std::optional<std::string> ref_id;
  std::string status;
  std::string confidence_class;
  std::optional<std::string> created_at;
  std::optional<std::string> updated_at;
};

struct RelationshipRow {
  std::string edge_id;
  std::string relation_type;
  std::string direction;
  std::string other_node_id;
  std::string other_label;
  std::string other_node_type;
  std::optional<std::string> other_domain;
  std::string confidence_class;
};

const base::RecordForm<SearchRow>& search_row_form() {
  using base::json_only_field;
  using Row = SearchRow;
  static const base::RecordForm<Row> form{
      "Row",
      {json_only_field("id", &Row::id, base::TextForm{}),
       json_only_field("node_type", &Row::node_type, base::TextForm{}),
       json_only_field("domain", &Row::domain, base::OptionalTextForm{}),
       json_only_field("label", &Row::label, base::TextForm{}),
       json_only_field("summary", &Row::summary, base::OptionalTextForm{}),
       json_only_field("ref_table", &Row::ref_table, base::OptionalTextForm{}),
       json_only_field("ref_id", &Row::ref_id, base::OptionalTextForm{}),
       json_only_field("status", &Row::status, base::TextForm{}),
       json_only_field("confidence_class", &Row::confidence_class, base::TextForm{}),
       json_only_field("created_at", &Row::created_at, base::OptionalTextForm{}),
       json_only_field("updated_at", &Row::updated_at, base::OptionalTextForm{})}};
  return form;
}

const base::RecordForm<RelationshipRow>& relationship_row_form() {
  using base::json_only_field;
  using Row = RelationshipRow;
  static const base::RecordForm<Row> form{
      "Row",
      {json_only_field("edge_id", &Row::edge_id, base::TextForm{}),
       json_only_field("relation_type", &Row::relation_type, base::TextForm{}),
       json_only_field("direction", &Row::direction, base::TextForm{}),
       json_only_field("other_node_id", &Row::other_node_id, base::TextForm{}),
       json_only_field("other_label", &Row::other_label, base::TextForm{}),
       json_only_field("other_node_type", &Row::other_node_type, base::TextForm{}),
       json_only_field("other_domain", &Row::other_domain, base::OptionalTextForm{}),
       json_only_field("confidence_class", &Row::confidence_class, base::TextForm{})}};
  return form;
}

template <typename Row>
BrainResult<std::vector<Row>> rpc_rows(const BrainCloudContext& context, std::string_view function,
                                       const Json& body, const base::RecordForm<Row>& form) {
  MIREVAST_TRY(const std::string answer, call_brain_rpc(context, function, body));
  auto rows = cloud::parse_row_list(200, answer, form);
  if (!rows) {
    return std::unexpected(from_cloud_error(rows.error()));
  }
  return std::move(*rows);
}

BrainNode search_hit(SearchRow row) {
  return BrainNode{.id = std::move(row.id),
                   .hub = std::move(row.domain).value_or("knowledge"),
                   .cluster = row.node_type,
                   .node_type = row.node_type,
                   .label = std::move(row.label),
                   .summary = std::move(row.summary),
                   .ref_table = std::move(row.ref_table),
                   .ref_id = std::move(row.ref_id),
                   .status = std::move(row.status),
                   .confidence_class = std::move(row.confidence_class),
                   .created_at = std::move(row.created_at),
                   .updated_at = std::move(row.updated_at),
                   .editable = true};
}

}  // namespace

Json node_relationship_json(const NodeRelationship& relationship) {
  return Json{{"edgeId", relationship.edge_id},
              {"relationType", relationship.relation_type},
              {"direction", relationship.direction},
              {"otherNodeId", relationship.other_node_id},
              {"otherLabel", relationship.other_label},
              {"otherNodeType", relationship.other_node_type},
              {"otherHub", or_null(relationship.other_hub)},
              {"confidenceClass", relationship.confidence_class}};
}

BrainResult<std::vector<BrainNode>> search_cloud_brain_nodes(const BrainCloudContext& context,
                                                             std::string_view query,
                                                             std::uint64_t limit) {
  MIREVAST_TRY(check_configured(context));
  if (base::is_blank(query)) {
    return std::vector<BrainNode>{};
  }
  MIREVAST_TRY(const std::string organization_id, brain_organization(context));
  const Json body{{"org_id", organization_id},
                  {"p_limit", std::clamp<std::uint64_t>(limit, 1, kLargestSearchLimit)},
                  {"p_query", query}};
  MIREVAST_TRY(auto rows, rpc_rows(context, "search_brain_nodes", body, search_row_form()));
  std::vector<BrainNode> hits;
  hits.reserve(rows.size());
  for (SearchRow& row : rows) {
    hits.push_back(search_hit(std::move(row)));
  }
  return hits;
}

BrainResult<std::vector<NodeRelationship>> list_cloud_node_relationships(
    const BrainCloudContext& context, std::string_view node_id) {
  MIREVAST_TRY(check_configured(context));
  MIREVAST_TRY(const std::string organization_id, brain_organization(context));
  const Json body{{"org_id", organization_id}, {"p_node_id", node_id}};
  MIREVAST_TRY(auto rows,
               rpc_rows(context, "brain_node_relationships", body, relationship_row_form()));
  std::vector<NodeRelationship> relationships;
  relationships.reserve(rows.size());
  for (RelationshipRow& row : rows) {
    relationships.push_back({std::move(row.edge_id), std::move(row.relation_type),
                             std::move(row.direction), std::move(row.other_node_id),
                             std::move(row.other_label), std::move(row.other_node_type),
                             std::move(row.other_domain), std::move(row.confidence_class)});
  }
  return relationships;
}

}  // namespace mirevast::brain
