/*
 * Builds the graph drawing's data from the hosted backend and writes it as JSON text. The edges
 * are read on a thread of their own while the calling thread reads the hub summaries and then a
 * page of nodes for the hubs worth asking. The pages are merged into one list without duplicates,
 * and the edges are then cut down to those whose ends are in that list, so the filter has to come
 * after both reads. A failed read ends the whole build with its error.
 */
#include "domains/brain/constellation.hpp"

#include <future>
#include <unordered_set>

#include "base/json_list.hpp"
#include "base/json_text.hpp"
#include "base/try.hpp"
#include "cloud/rest_query.hpp"
#include "domains/brain/concurrent_reads.hpp"
#include "domains/brain/node_listing.hpp"

namespace mirevast::brain {

namespace {

struct EdgeRow {
  std::string id;
  std::string from_node_id;
  std::string to_node_id;
  std::string relation_type;
  std::optional<std::string> confidence_class;
};

// The form is built once, on the first call, and handed out by reference; C++ makes that first
// initialisation safe even though the call comes from the edge thread. Of the five columns only
// confidence_class may be absent.
const base::RecordForm<EdgeRow>& edge_row_form() {
  using base::json_only_field;
  static const base::RecordForm<EdgeRow> form{
      "Row",
      {json_only_field("id", &EdgeRow::id, base::TextForm{}),
       json_only_field("from_node_id", &EdgeRow::from_node_id, base::TextForm{}),
       json_only_field("to_node_id", &EdgeRow::to_node_id, base::TextForm{}),
       json_only_field("relation_type", &EdgeRow::relation_type, base::TextForm{}),
       json_only_field("confidence_class", &EdgeRow::confidence_class, base::OptionalTextForm{})}};
  return form;
}

// A row without a confidence class goes out as "system_observed", so the drawing gets a text there
// for every edge.
std::vector<ConstellationEdge> to_constellation_edges(std::vector<EdgeRow> rows) {
  std::vector<ConstellationEdge> edges;
  edges.reserve(rows.size());
  for (EdgeRow& row : rows) {
    edges.push_back({std::move(row.id), std::move(row.from_node_id), std::move(row.to_node_id),
                     std::move(row.relation_type),
                     std::move(row.confidence_class).value_or("system_observed")});
  }
  return edges;
}

void append_edge_json(std::string& out, const ConstellationEdge& edge) {
  out += "{\"id\":";
  base::append_json_string(out, edge.id);
  out += ",\"from\":";
  base::append_json_string(out, edge.from);
  out += ",\"to\":";
  base::append_json_string(out, edge.to);
  out += ",\"relationType\":";
  base::append_json_string(out, edge.relation_type);
  out += ",\"confidenceClass\":";
  base::append_json_string(out, edge.confidence_class);
  out += '}';
}

// About what a node and an edge take as text.
constexpr std::size_t kNodeJsonBytes = 320;
constexpr std::size_t kEdgeJsonBytes = 128;

// Hubs keep the order of the summaries, which decides in distinct_nodes whose copy of a shared
// node stays. An empty hub costs no request, and the null check protects the later read of the
// hub's name.
std::vector<const BrainHub*> listed_hubs(const std::vector<HubSummary>& summaries) {
  std::vector<const BrainHub*> hubs;
  for (const HubSummary& summary : summaries) {
    const BrainHub* hub = find_brain_hub(summary.id);
    if (summary.count > 0 && hub != nullptr && hub->source != HubSource::edges) {
      hubs.push_back(hub);
    }
  }
  return hubs;
}

// The pages one after another; a node already taken from an earlier hub is left out, and so is
// a business row without an id, which no edge can name and which would merge with the next.
std::vector<BrainNode> distinct_nodes(std::vector<std::vector<BrainNode>> pages) {
  std::vector<BrainNode> nodes;
  std::unordered_set<std::string> seen;
  for (auto& page : pages) {
    for (BrainNode& node : page) {
      // The set takes its own copy of the id before the node is moved away; a view into the node
      // would not survive the move.
      if (!node.id.empty() && seen.insert(node.id).second) {
        nodes.push_back(std::move(node));
      }
    }
  }
  return nodes;
}

// Newest first matters because of the cap: when there are more than 2,000 active edges, the oldest
// are the ones left out. The cap applies before the filter on listed nodes, so fewer edges may
// reach the drawing.
BrainResult<std::vector<EdgeRow>> read_active_edges(const BrainCloudContext& context) {
  MIREVAST_TRY(const std::string organization_id, brain_organization(context));
  return get_every_brain_row(context,
                             "/rest/v1/knowledge_edges?select=id,from_node_id,to_node_id,"
                             "relation_type,confidence_class&" +
                                 cloud::eq_filter("organization_id", organization_id) +
                                 "&status=eq.active&order=created_at.desc",
                             edge_row_form(),
                             {.page_rows = kConstellationEdges, .most = kConstellationEdges});
}

}  // namespace

Json constellation_json(const BrainConstellation& constellation) {
  std::string text = "{\"hubs\":" + json_list(constellation.hubs, hub_summary_json).dump();
  text += ",\"nodes\":" +
          base::json_array_text(constellation.nodes, kNodeJsonBytes, append_brain_node_json);
  text +=
      ",\"edges\":" + base::json_array_text(constellation.edges, kEdgeJsonBytes, append_edge_json);
  text += ",\"total\":";
  base::append_json_integer(text, constellation.total);
  text += '}';
  return base::prewritten_json(text);
}

BrainResult<BrainConstellation> build_constellation(const BrainCloudContext& context) {
  MIREVAST_TRY(check_configured(context));
  // The edges do not depend on the nodes: they are read meanwhile, and their failure counts
  // only after the counts' and the pages'.
  auto edge_rows = std::async(std::launch::async, [&] { return read_active_edges(context); });
  MIREVAST_TRY(auto summaries, list_hub_summaries(context));
  const auto hubs = listed_hubs(summaries);
  // The lambda runs on several threads at once, so it may only read the hub list and the context.
  MIREVAST_TRY(auto pages, read_all<std::vector<BrainNode>>(hubs.size(), [&](std::size_t i) {
                 return list_cloud_brain_nodes(context, hubs[i]->name, std::nullopt,
                                               kConstellationHubNodes, 0);
               }));
  std::vector<BrainNode> nodes = distinct_nodes(std::move(pages));
  MIREVAST_TRY(auto rows, edge_rows.get());
  auto edges = filter_constellation_edges(to_constellation_edges(std::move(rows)), nodes);
  // Taken before the summaries are moved into the result on the next line.
  const std::int64_t total = sum_hub_node_counts(summaries);
  return BrainConstellation{std::move(summaries), std::move(nodes), std::move(edges), total};
}

// The set holds views into the nodes' ids, so the nodes must stay unchanged during the call. With
// nodes A and B listed, A to B stays, while A to A and A to C go.
std::vector<ConstellationEdge> filter_constellation_edges(std::vector<ConstellationEdge> edges,
                                                          const std::vector<BrainNode>& nodes) {
  std::unordered_set<std::string_view> listed;
  for (const BrainNode& node : nodes) {
    listed.insert(node.id);
  }
  std::erase_if(edges, [&](const ConstellationEdge& edge) {
    return edge.from == edge.to || !listed.contains(edge.from) || !listed.contains(edge.to);
  });
  return edges;
}

}  // namespace mirevast::brain
