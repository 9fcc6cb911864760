/*
 * Sends the node search and the relationship listing to the backend as remote calls and converts
 * the answered rows into brain nodes and relationships. Both check the configuration and resolve
 * the organization before the request, and the first step that fails ends the call with its error.
 * The search parses one answer twice, for the node columns and for the domain, and joins the two
 * lists by position.
 */
#include "domains/brain/graph_search.hpp"

#include <algorithm>

#include "base/try.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::brain {

namespace {

// A search hit carries the node's own columns and its domain.
struct HitDomain {
  std::optional<std::string> domain;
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

// Built at the first call and kept for the rest of the program, so the returned reference stays
// valid. C++ lets only one thread build a static local, which matters when searches run side by
// side.
const base::RecordForm<HitDomain>& hit_domain_form() {
  static const base::RecordForm<HitDomain> form{
      "Row", {base::json_only_field("domain", &HitDomain::domain, base::OptionalTextForm{})}};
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
BrainResult<std::vector<Row>> read_rpc_rows(std::string_view answer,
                                            const base::RecordForm<Row>& form) {
  // The status is fixed at 200 because a failed call has already returned its error before this
  // point; what can still fail here is reading the rows.
  auto rows = cloud::parse_row_list(200, answer, form);
  if (!rows) {
    return std::unexpected(from_cloud_error(rows.error()));
  }
  return std::move(*rows);
}

}  // namespace

// The key otherHub is present even for a relationship without a hub.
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
  // Comes before the blank test, so an unconfigured context gives an error even for a blank query.
  MIREVAST_TRY(check_configured(context));
  if (base::is_blank(query)) {
    return std::vector<BrainNode>{};
  }
  MIREVAST_TRY(const std::string organization_id, brain_organization(context));
  // The clamp turns a limit of 0 into 1 and a limit of 500 into 200.
  const Json body{{"org_id", organization_id},
                  {"p_limit", std::clamp<std::uint64_t>(limit, 1, kLargestSearchLimit)},
                  {"p_query", query}};
  MIREVAST_TRY(const std::string answer, call_brain_rpc(context, "search_brain_nodes", body));
  MIREVAST_TRY(auto rows, read_rpc_rows(answer, knowledge_node_row_form()));
  // Both lists come from the same answer, so index i means the same hit in each. The loop below
  // relies on both forms yielding one entry per row, in the same order.
  MIREVAST_TRY(const auto domains, read_rpc_rows(answer, hit_domain_form()));
  std::vector<BrainNode> hits;
  hits.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    hits.push_back(
        brain_node_from_knowledge_row(std::move(rows[i]), domains[i].domain.value_or("knowledge")));
  }
  return hits;
}

BrainResult<std::vector<NodeRelationship>> list_cloud_node_relationships(
    const BrainCloudContext& context, std::string_view node_id) {
  MIREVAST_TRY(check_configured(context));
  MIREVAST_TRY(const std::string organization_id, brain_organization(context));
  const Json body{{"org_id", organization_id}, {"p_node_id", node_id}};
  MIREVAST_TRY(const std::string answer, call_brain_rpc(context, "brain_node_relationships", body));
  MIREVAST_TRY(auto rows, read_rpc_rows(answer, relationship_row_form()));
  std::vector<NodeRelationship> relationships;
  relationships.reserve(rows.size());
  for (RelationshipRow& row : rows) {
    // The braces fill NodeRelationship by position and nearly all its fields are strings, so
    // reordering them there would still compile but mix up the values. The row's domain becomes
    // the other node's hub.
    relationships.push_back({std::move(row.edge_id), std::move(row.relation_type),
                             std::move(row.direction), std::move(row.other_node_id),
                             std::move(row.other_label), std::move(row.other_node_type),
                             std::move(row.other_domain), std::move(row.confidence_class)});
  }
  return relationships;
}

}  // namespace mirevast::brain
