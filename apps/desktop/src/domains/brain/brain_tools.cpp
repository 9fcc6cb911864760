/*
 * Gives the agent two tools on the knowledge graph: one reads nodes and edges, the other creates a
 * node. The hosted read fetches one page of each kind for the account's organisation, the local
 * read goes through the memory store, and both end in knowledge_graph_outcome, so the answer has
 * one shape whichever store it came from. The write looks for the node in its hub before creating
 * it and again afterwards, and takes the reported id from what it read back. Graph errors are
 * worded through to_failure, which also logs the details hidden from the user.
 */
#include "domains/brain/brain_tools.hpp"

#include <fmt/format.h>

#include <unordered_set>

#include "base/try.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/paged_read.hpp"
#include "cloud/rest_query.hpp"
#include "db/pool.hpp"
#include "domains/brain/brain_cloud.hpp"
#include "domains/brain/brain_error_commands.hpp"
#include "domains/brain/graph_writes.hpp"
#include "domains/brain/node_listing.hpp"
#include "domains/memory/knowledge_store.hpp"
#include "runtime/app_state.hpp"
#include "tools/argument_readers.hpp"
#include "tools/cloud_access.hpp"
#include "tools/read_frame.hpp"

namespace mirevast::brain {

using namespace tools;

namespace {

// How many nodes of the hub a read-back asks for, counted from the start of the listing.
constexpr std::uint64_t kReadBackNodes = 200;
constexpr std::string_view kNotSignedIn =
    "Nicht angemeldet — im Wissensgraphen wurde nichts angelegt.";

struct GraphNodeRow {
  std::string id;
  std::string node_type;
  std::optional<std::string> ref_table;
  std::optional<std::string> ref_id;
  std::string label;
};

struct GraphEdgeRow {
  std::string id;
  std::string from_node_id;
  std::string to_node_id;
  std::string relation_type;
};

// The columns named here must also stand in the select list that cloud_graph sends; the same holds
// for the edge form below.
const base::RecordForm<GraphNodeRow>& graph_node_form() {
  using base::json_only_field;
  static const base::RecordForm<GraphNodeRow> form{
      "Row",
      {json_only_field("id", &GraphNodeRow::id, base::TextForm{}),
       json_only_field("node_type", &GraphNodeRow::node_type, base::TextForm{}),
       json_only_field("ref_table", &GraphNodeRow::ref_table, base::OptionalTextForm{}),
       json_only_field("ref_id", &GraphNodeRow::ref_id, base::OptionalTextForm{}),
       json_only_field("label", &GraphNodeRow::label, base::TextForm{})}};
  return form;
}

const base::RecordForm<GraphEdgeRow>& graph_edge_form() {
  using base::json_only_field;
  static const base::RecordForm<GraphEdgeRow> form{
      "Row",
      {json_only_field("id", &GraphEdgeRow::id, base::TextForm{}),
       json_only_field("from_node_id", &GraphEdgeRow::from_node_id, base::TextForm{}),
       json_only_field("to_node_id", &GraphEdgeRow::to_node_id, base::TextForm{}),
       json_only_field("relation_type", &GraphEdgeRow::relation_type, base::TextForm{})}};
  return form;
}

// Hosted and local reads both build their items here and in edge_item, so the keys are the same
// for either store. Ids are texts in both; the local read converts its integers first.
Json node_item(std::string_view id, std::string_view type, std::string_view label) {
  return Json{{"id", id}, {"type", type}, {"label", label}};
}

Json edge_item(std::string_view from, std::string_view to, std::string_view relation) {
  return Json{{"from", from}, {"to", to}, {"relation", relation}};
}

std::string graph_failure_text(const brain::BrainGraphError& error) {
  // Besides giving the text, this call may write the error's detail to the log, so it should run
  // once for each failure.
  return brain::to_failure(error).message;
}

// The first node of the page with exactly this label and type.
std::optional<brain::BrainNode> find_node(const std::vector<brain::BrainNode>& nodes,
                                          std::string_view node_type, std::string_view label) {
  for (const brain::BrainNode& node : nodes) {
    // Both comparisons are exact: a label that differs in case or in a trailing space is another
    // node.
    if (node.label == label && node.node_type == node_type) {
      return node;
    }
  }
  return std::nullopt;
}

// The hub read back; a failed read counts as an empty hub.
std::optional<brain::BrainNode> read_back(const brain::BrainCloudContext& context,
                                          const brain::NewBrainNode& node) {
  // No cluster is given, so the whole hub is listed and the node is found whatever cluster it
  // landed in.
  const auto nodes =
      brain::list_cloud_brain_nodes(context, node.hub, std::nullopt, kReadBackNodes, 0);
  if (!nodes) {
    return std::nullopt;
  }
  return find_node(*nodes, node.node_type, node.label);
}

// Built from the node as the graph returned it, not from the caller's arguments, so the id, hub
// and confidence class are the stored ones.
ToolOutcome created_outcome(const brain::BrainNode& node) {
  return ok_outcome(fmt::format("Knoten „{}“ im Hub {} angelegt.", node.label, node.hub),
                    Json{{"node_id", node.id},
                         {"hub", node.hub},
                         {"node_type", node.node_type},
                         {"label", node.label},
                         {"confidence_class", node.confidence_class},
                         {"store", kStoreCloud}});
}

// One page of 50 with the exact total when the backend states one.
template <typename Row>
brain::BrainResult<std::pair<std::vector<Row>, std::optional<std::int64_t>>> graph_page(
    const brain::BrainCloudContext& context, const std::string& path,
    const base::RecordForm<Row>& form) {
  // Reads from offset 0 and never asks for a second page. What lies beyond the limit shows up in
  // the total alone, if the backend states one.
  auto page =
      cloud::fetch_postgrest_page(context.settings.supabase_url, context.settings.supabase_anon_key,
                                  context.access_token, path, 0, kMostListedItems);
  if (!page) {
    return std::unexpected(brain::from_cloud_error(page.error()));
  }
  auto rows = cloud::parse_row_list(page->status, page->body, form);
  if (!rows) {
    return std::unexpected(brain::from_cloud_error(rows.error()));
  }
  return std::pair{std::move(*rows), page->total};
}

brain::BrainResult<ToolOutcome> cloud_graph(const brain::BrainCloudContext& context) {
  // The order matters: a missing configuration is reported before any request, and the
  // organisation must be known before the rows can be filtered. Each step returns its error at
  // once, so nodes are never answered without their edges.
  MIREVAST_TRY(brain::check_configured(context));
  MIREVAST_TRY(const std::string organization, brain::brain_organization(context));
  // Both requests carry this same filter, which keeps the nodes and the edges to one organisation.
  const std::string owner = cloud::eq_filter("organization_id", organization);
  MIREVAST_TRY(
      auto nodes,
      graph_page(context,
                 "/rest/v1/knowledge_nodes?select=id,node_type,ref_table,ref_id,label&" + owner,
                 graph_node_form()));
  MIREVAST_TRY(auto edges, graph_page(context,
                                      "/rest/v1/knowledge_edges?select=id,from_node_id,"
                                      "to_node_id,relation_type&" +
                                          owner,
                                      graph_edge_form()));
  Json node_items = Json::array();
  for (const GraphNodeRow& row : nodes.first) {
    node_items.push_back(node_item(row.id, row.node_type, row.label));
  }
  Json edge_items = Json::array();
  for (const GraphEdgeRow& row : edges.first) {
    edge_items.push_back(edge_item(row.from_node_id, row.to_node_id, row.relation_type));
  }
  // The stated total, or none, is weighed against the number of rows received, giving a count and
  // whether it is exact. The rows themselves are capped at one page, so the count may be larger
  // than the list.
  const auto [nodes_exact, node_count] = cloud_list_count(nodes.second, nodes.first.size());
  const auto [edges_exact, edge_count] = cloud_list_count(edges.second, edges.first.size());
  return knowledge_graph_outcome(kStoreCloud, nodes_exact, node_count, edges_exact, edge_count,
                                 std::move(node_items), std::move(edge_items));
}

}  // namespace

ToolOutcome knowledge_graph_outcome(std::string_view store, bool nodes_exact,
                                    std::int64_t node_count, bool edges_exact,
                                    std::int64_t edge_count, Json nodes, Json edges) {
  // The sizes are taken now because both arrays are moved into the answer further down.
  const std::size_t shown = nodes.size();
  const std::size_t shown_edges = edges.size();
  // The list counts as complete only if both totals are exact and nothing was left out. With 120
  // nodes of which 50 are shown, has_more is true; with 30 nodes and 12 edges all shown, it is
  // false. An inexact total always sets it, since the number of missing rows is then unknown.
  const bool has_more = !nodes_exact || !edges_exact ||
                        node_count > static_cast<std::int64_t>(shown) ||
                        edge_count > static_cast<std::int64_t>(shown_edges);
  std::string message = count_sentence(nodes_exact, node_count, "Knoten", shown) + " " +
                        count_sentence(edges_exact, edge_count, "Beziehung(en)", shown_edges);
  return ok_outcome(std::move(message),
                    Json{{"complete", !has_more},
                         {"count", nodes_exact ? Json(node_count) : Json(nullptr)},
                         {"count_exact", nodes_exact},
                         {"edge_count", edges_exact ? Json(edge_count) : Json(nullptr)},
                         {"edge_count_exact", edges_exact},
                         {"edges", std::move(edges)},
                         {"has_more", has_more},
                         {"nodes", std::move(nodes)},
                         {"shown", shown},
                         {"shown_edges", shown_edges},
                         {"store", store}});
}

ArmResult knowledge_graph_write_arm(const ArmInput& input) {
  const Json& arguments = input.call.arguments;
  // The fields are filled by position, so their order has to follow NewBrainNode. The confidence
  // class is fixed here and not read from the arguments, so the agent cannot choose it.
  brain::NewBrainNode node{argument_text(arguments, "hub"), argument_text(arguments, "node_type"),
                           argument_text(arguments, "label"),
                           optional_argument_text(arguments, "summary"),
                           std::string(kAgentConfidenceClass)};
  auto access = cloud_access(input.state);
  if (!access) {
    // A missing sign-in is answered as a failed outcome with a sentence saying that nothing was
    // created. Other access problems go back as the arm's error.
    if (access.error().kind == CloudAccessError::Kind::sign_in_required) {
      return failed_outcome(std::string(kNotSignedIn));
    }
    return std::unexpected(tool_error(access.error()));
  }
  // The context takes its own copy of the token as a string, because access_token.view() is only a
  // view into the session.
  const brain::BrainCloudContext context{access->settings,
                                         std::string(access->session.access_token.view())};
  // A call repeated after a pause or restart finds the node its first attempt made.
  if (const auto earlier = read_back(context, node)) {
    return created_outcome(*earlier);
  }
  // Only success or failure is taken from the creation. The node reported below comes from the
  // second read.
  if (auto created = brain::create_cloud_brain_node(context, node); !created) {
    return std::unexpected(graph_failure_text(created.error()));
  }
  if (const auto found = read_back(context, node)) {
    return created_outcome(*found);
  }
  // The creation succeeded but the node did not turn up, or the second read failed, which
  // read_back does not tell apart. The text therefore says both that the node was created and that
  // it was not found, and carries the operation id for tracing the call.
  return with_operation_id(
      fmt::format("Der Knoten „{}“ wurde angelegt, war aber beim Nachlesen im Hub {} nicht zu "
                  "finden.",
                  node.label, node.hub),
      input.call.operation_id);
}

ArmResult knowledge_graph_read_arm(const ArmInput& input) {
  // input.cloud is used without a check. This relies on the tool's registration with
  // Needs::cloud_access, so the two must be changed together.
  return read_knowledge_graph_cloud(input.cloud->settings,
                                    input.cloud->session.access_token.view());
}

ToolOutcome read_knowledge_graph_cloud(const cloud::CloudSettings& settings,
                                       std::string_view access_token) {
  // Errors become a failed outcome here, so callers get a finished answer in either case and have
  // no error branch to handle.
  auto outcome = cloud_graph({settings, std::string(access_token)});
  if (!outcome) {
    return failed_outcome(graph_failure_text(outcome.error()));
  }
  return std::move(*outcome);
}

ToolOutcome read_knowledge_graph_local(runtime::AppState& state, std::string_view scope) {
  // One connection serves both lists and is held until the function returns. A failure to get it,
  // or to read either list, ends the call with that error's message.
  auto connection = state.pool->acquire();
  if (!connection) {
    return failed_outcome(connection.error().message);
  }
  auto nodes = memory::list_knowledge_nodes(connection->get(), scope);
  if (!nodes) {
    return failed_outcome(nodes.error().message);
  }
  auto edges = memory::list_knowledge_edges(connection->get(), scope);
  if (!edges) {
    return failed_outcome(edges.error().message);
  }
  // Holds the ids of all nodes in the scope, not just the listed ones. With 80 nodes and a limit
  // of 50, an edge between the 60th and the 70th still counts, though neither end appears in the
  // node list.
  std::unordered_set<std::int64_t> in_scope;
  Json node_items = Json::array();
  for (const memory::KnowledgeNode& node : *nodes) {
    in_scope.insert(node.id);
    if (node_items.size() < kMostListedItems) {
      node_items.push_back(node_item(std::to_string(node.id), node.node_type, node.label));
    }
  }
  std::int64_t edge_count = 0;
  Json edge_items = Json::array();
  for (const memory::KnowledgeEdge& edge : *edges) {
    // An edge with an end outside the scope is skipped before the counter, so it appears neither
    // in the list nor in edge_count.
    if (!in_scope.contains(edge.from_node_id) || !in_scope.contains(edge.to_node_id)) {
      continue;
    }
    // Counting goes on after the list is full: 70 edges in scope give a count of 70 with 50
    // listed, and has_more becomes true.
    ++edge_count;
    if (edge_items.size() < kMostListedItems) {
      edge_items.push_back(edge_item(std::to_string(edge.from_node_id),
                                     std::to_string(edge.to_node_id), edge.relation_type));
    }
  }
  // Both counts are passed as exact because they are taken from the loaded lists, not from a page
  // with an estimated total.
  return knowledge_graph_outcome(kStoreLocal, true, static_cast<std::int64_t>(nodes->size()), true,
                                 edge_count, std::move(node_items), std::move(edge_items));
}

namespace {

using Ask = ArgumentCheck::Kind;

// The names stand in one text, separated by spaces, and must match the argument keys the arm
// reads. A single blank one is enough to ask the question, which names all three. The summary is
// left out because a node can be created without it.
constexpr ArgumentCheck kKnowledgeGraphWriteChecks[] = {
    {Ask::any_blank, "hub node_type label",
     "Ich brauche den Hub, die Art des Knotens und seine Bezeichnung."},
};

// The schema is an empty object that allows no further keys, so the tool takes no arguments and
// the model cannot ask for a certain hub or page.
constexpr ToolSpec kKnowledgeGraphReadTool = catalogue_entry(
    {"knowledge_graph_read", RiskTier::read},
    {"get_knowledge_graph", "get_cloud_knowledge_graph",
     "get_brain_graph get_cloud_brain_graph brain_list_hubs brain_list_clusters "
     "brain_list_nodes brain_node_relationships brain_constellation brain_list_hypotheses "
     "brain_relation_types"},
    {"Liest den Wissensgraphen: Knoten, Beziehungen und Hypothesen.", "Keine.",
     "Knoten und Kanten mit Konfidenzklasse."},
    R"json({"type":"object","properties":{},"additionalProperties":false})json");
// Keyed by operation, since a creation may be repeated after a pause; the arm's first read-back
// then finds the earlier node. The schema requires the same three fields as the check above and
// leaves summary optional, as the arm reads it.
constexpr ToolSpec kKnowledgeGraphWriteTool = keyed_by_operation(catalogue_entry(
    {"knowledge_graph_write", RiskTier::low_write, "memory"},
    {"", "brain_create_node",
     "brain_update_node brain_delete_node brain_link_nodes brain_unlink_nodes "
     "brain_supersede_node brain_review_hypothesis"},
    {"Legt einen Knoten im Wissensgraphen an.", "Ein Hub, den es im Graphen gibt.",
     "Die Knoten-ID, und der Knoten ist über den Graphen auffindbar."},
    R"json({"type":"object","properties":{"hub":{"type":"string","minLength":1},"node_type":{"type":"string","minLength":1},"label":{"type":"string","minLength":1},"summary":{"type":"string"}},"required":["hub","node_type","label"],"additionalProperties":false})json"));

// The read declares that it needs cloud access and finds it ready in its input. The write declares
// no such need and fetches the access itself, which lets it answer a missing sign-in with its own
// sentence.
constexpr Tool kBrainTools[] = {
    {kKnowledgeGraphReadTool, {.needs = Needs::cloud_access, .arm = knowledge_graph_read_arm}},
    {kKnowledgeGraphWriteTool,
     {.checks = kKnowledgeGraphWriteChecks, .arm = knowledge_graph_write_arm}},
};

}  // namespace

void register_brain_tools(ToolRegistry& registry) {
  // The array has static storage, so its entries stay valid for as long as the registry may refer
  // to them.
  registry.add("brain", Place::hosted, kBrainTools);
}

}  // namespace mirevast::brain
