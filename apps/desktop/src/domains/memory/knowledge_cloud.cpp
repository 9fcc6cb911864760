/*
 * Talks to the hosted knowledge graph: nodes and the typed edges between them. Creating goes
 * through database functions called by name, while listing and unlinking address the tables
 * directly. Each request first resolves the caller's organization and carries it along, so that
 * reads and deletions stay within it. Two templates hold the shared steps, and a record form for
 * each row type decodes the answers. The last function turns a graph already read into JSON and
 * sends nothing.
 */
#include "domains/memory/knowledge_cloud.hpp"

#include "base/record_form.hpp"
#include "base/try.hpp"
#include "cloud/every_page.hpp"
#include "cloud/hosted_request.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/organization.hpp"
#include "cloud/rest_query.hpp"

namespace mirevast::memory {

namespace {

// The two reference columns may be absent; a node's id, type and label use the required text form.
// A field added here must also be named in the column list of list_cloud_knowledge_nodes, which
// asks for those columns only.
const base::RecordForm<CloudNodeRow>& node_row_form() {
  using base::json_only_field;
  using Row = CloudNodeRow;
  static const base::RecordForm<Row> form{
      "NodeRow",
      {json_only_field("id", &Row::id, base::TextForm{}),
       json_only_field("node_type", &Row::node_type, base::TextForm{}),
       json_only_field("ref_table", &Row::ref_table, base::OptionalTextForm{}),
       json_only_field("ref_id", &Row::ref_id, base::OptionalTextForm{}),
       json_only_field("label", &Row::label, base::TextForm{})}};
  return form;
}

// All four fields use the required text form. The column list in list_cloud_knowledge_edges must
// name the same fields.
const base::RecordForm<CloudEdgeRow>& edge_row_form() {
  using base::json_only_field;
  using Row = CloudEdgeRow;
  static const base::RecordForm<Row> form{
      "EdgeRow",
      {json_only_field("id", &Row::id, base::TextForm{}),
       json_only_field("from_node_id", &Row::from_node_id, base::TextForm{}),
       json_only_field("to_node_id", &Row::to_node_id, base::TextForm{}),
       json_only_field("relation_type", &Row::relation_type, base::TextForm{})}};
  return form;
}

// Posts to a database function and decodes the row it answers with; the form passed in decides the
// row type. The body is taken by value because the organization is added to it here, so callers
// supply only the function's other arguments.
template <typename Row>
std::expected<Row, cloud::CloudError> call_graph_function(const cloud::CloudSettings& settings,
                                                          std::string_view access_token,
                                                          std::string_view function, Json body,
                                                          const base::RecordForm<Row>& form) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  // The keys of the body are the argument names of the database function, so "org_id" and the "p_"
  // names must match its signature exactly.
  body["org_id"] = organization;
  cloud::HostedRequest request;
  request.method = "POST";
  request.path = "/rest/v1/rpc/" + std::string(function);
  request.access_token.emplace(access_token);
  // Labels may hold any text: invalid UTF-8 is replaced here instead of making the dump throw.
  request.json_body = body.dump(-1, ' ', false, Json::error_handler_t::replace);
  MIREVAST_TRY(const auto answer, cloud::send_hosted(settings, request));
  return cloud::parse_created_row(answer.status, answer.body, form);
}

// Reads all rows of the organization from one table, page by page. Table and columns go into the
// path as they are, so they must be fixed names from the code, not user text.
template <typename Row>
std::expected<std::vector<Row>, cloud::CloudError> list_graph_table(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view table,
    std::string_view columns, const base::RecordForm<Row>& form) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  // Ordered, so that the pages of one read cannot overlap or miss a row.
  const std::string path = "/rest/v1/" + std::string(table) + "?select=" + std::string(columns) +
                           "&" + cloud::eq_filter("organization_id", organization) + "&order=id";
  return cloud::fetch_every_page(settings, access_token, path, form);
}

// Writes an absent value as an explicit null, so the key is present in every node.
Json text_or_null(const std::optional<std::string>& value) {
  return value ? Json(*value) : Json(nullptr);
}

}  // namespace

// The table and id of the reference are plain views here and are sent as text, so an empty one
// goes out as "" and not as null.
std::expected<CloudNodeRow, cloud::CloudError> upsert_cloud_knowledge_node(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view node_type,
    std::string_view ref_table, std::string_view ref_id, std::string_view label) {
  return call_graph_function(settings, access_token, "upsert_knowledge_node",
                             Json{{"p_node_type", node_type},
                                  {"p_ref_table", ref_table},
                                  {"p_ref_id", ref_id},
                                  {"p_label", label}},
                             node_row_form());
}

std::expected<CloudEdgeRow, cloud::CloudError> link_cloud_knowledge_nodes(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view from_node_id, std::string_view to_node_id, std::string_view relation_type) {
  return call_graph_function(settings, access_token, "link_knowledge_nodes",
                             Json{{"p_from_node_id", from_node_id},
                                  {"p_to_node_id", to_node_id},
                                  {"p_relation_type", relation_type}},
                             edge_row_form());
}

// Leaves at most the kept target among the edges of one relation from one node. With edges from A
// to B and from A to C under the same relation, keeping B deletes only A to C. If no edge to the
// kept node exists, all edges of that relation from A go. Edges of other relations, and edges
// pointing to A, are untouched.
std::expected<void, cloud::CloudError> unlink_other_cloud_edges(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view from_node_id, std::string_view relation_type,
    std::string_view kept_to_node_id) {
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  cloud::HostedRequest request;
  request.method = "DELETE";
  // The four filters apply together. Dropping one would widen the deletion, for example to every
  // relation of the node. The kept id is percent-encoded because an "&" in it would otherwise
  // begin another filter.
  request.path = "/rest/v1/knowledge_edges?" + cloud::eq_filter("organization_id", organization) +
                 "&" + cloud::eq_filter("from_node_id", from_node_id) + "&" +
                 cloud::eq_filter("relation_type", relation_type) + "&to_node_id=neq." +
                 cloud::percent_encode(kept_to_node_id);
  request.access_token.emplace(access_token);
  MIREVAST_TRY(const auto answer, cloud::send_hosted(settings, request));
  // No row is decoded here, so the status is checked by hand and the body is used only as the
  // error's text. A deletion that matches no edge is a success too.
  if (cloud::is_error_status(answer.status)) {
    return std::unexpected(cloud::unexpected_response(answer.body));
  }
  return {};
}

std::expected<std::vector<CloudNodeRow>, cloud::CloudError> list_cloud_knowledge_nodes(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  return list_graph_table(settings, access_token, "knowledge_nodes",
                          "id,node_type,ref_table,ref_id,label", node_row_form());
}

std::expected<std::vector<CloudEdgeRow>, cloud::CloudError> list_cloud_knowledge_edges(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  return list_graph_table(settings, access_token, "knowledge_edges",
                          "id,from_node_id,to_node_id,relation_type", edge_row_form());
}

// Renames the columns to camel case keys, such as node_type to "nodeType", and keeps the rows in
// their given order. An empty graph gives two empty arrays, not null, because both start as
// arrays.
Json cloud_knowledge_graph_json(const CloudKnowledgeGraph& graph) {
  Json nodes = Json::array();
  for (const CloudNodeRow& node : graph.nodes) {
    nodes.push_back(Json{{"id", node.id},
                         {"nodeType", node.node_type},
                         {"refTable", text_or_null(node.ref_table)},
                         {"refId", text_or_null(node.ref_id)},
                         {"label", node.label}});
  }
  Json edges = Json::array();
  for (const CloudEdgeRow& edge : graph.edges) {
    edges.push_back(Json{{"id", edge.id},
                         {"fromNodeId", edge.from_node_id},
                         {"toNodeId", edge.to_node_id},
                         {"relationType", edge.relation_type}});
  }
  return Json{{"nodes", std::move(nodes)}, {"edges", std::move(edges)}};
}

}  // namespace mirevast::memory
