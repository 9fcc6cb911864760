/*
 * Builds a star-shaped graph of record counts from one of two fixed area tables. Each source
 * counts its areas in table order, adds one more count for invoices linked to a payout, and hands
 * everything to the same builder, which pairs areas and counts by index. Local counts are SQL
 * queries bounded by scope and age; cloud counts are requests bounded by organisation and start
 * time. The finished graph can then be written as JSON.
 */
#include "domains/goals/brain_graph.hpp"

#include <array>
#include <span>
#include <string>

#include "base/try.hpp"
#include "cloud/organization.hpp"
#include "cloud/row_count.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"

namespace mirevast::goals {

namespace {

// The id names the node and its edges in the graph, the label is shown text, and the table is what
// gets counted. Id and table may differ, as "banking" and "bank_transactions" do.
struct Area {
  std::string_view id;
  std::string_view label;
  std::string_view table;
};

// Order matters: payouts must stay first and invoices second, because the linking edge is found by
// position.
constexpr std::array<Area, 6> kLocalAreas = {{
    {"payouts", "Payouts", "payouts"},
    {"invoices", "Rechnungen", "invoices"},
    {"banking", "Banking", "bank_transactions"},
    {"trading", "Trading", "trading_analyses"},
    {"networking", "Networking", "leads"},
    {"goals", "Ziele", "business_goals"},
}};

// The same two leading positions hold here, though the invoice area is called "commerce"; new
// areas belong after them.
constexpr std::array<Area, 8> kCloudAreas = {{
    {"payouts", "Payouts", "payouts"},
    {"commerce", "Commerce", "commerce_invoices"},
    {"banking", "Banking", "banking_transactions"},
    {"trading", "Trading", "trading_analyses"},
    {"networking", "Networking", "networking_leads"},
    {"goals", "Ziele", "business_goals"},
    {"memory", "Gedächtnis", "memories"},
    {"knowledge", "Wissen", "knowledge_nodes"},
}};

// The second area holds the invoices that a payout may be linked to.
constexpr std::size_t kInvoiceArea = 1;

// The organisation in the centre, each area with its count and an edge to it of the same
// count, then the edge from the payouts to the invoices linked to one.
HubGraph hub_graph(std::span<const Area> areas, const std::vector<std::int64_t>& counts,
                   std::int64_t linked_invoices) {
  // Needs one count per area in the same order. With 5 payouts and 8 invoices, 3 of them linked,
  // the edges carry 5 and 8 from the organisation and 3 from payouts to invoices. The nodes only
  // view their ids and labels, which are literals and so outlive the graph.
  HubGraph graph;
  graph.nodes.push_back({"organization", "Business", 1});
  for (std::size_t i = 0; i < areas.size(); ++i) {
    graph.nodes.push_back({areas[i].id, areas[i].label, counts[i]});
  }
  for (std::size_t i = 0; i < areas.size(); ++i) {
    graph.edges.push_back({"organization", areas[i].id, counts[i]});
  }
  graph.edges.push_back({areas.front().id, areas[kInvoiceArea].id, linked_invoices});
  return graph;
}

// The condition is pasted into the SQL as it stands, so it must be empty or begin with " AND", and
// must be fixed text; scope and modifier are bound instead. Without a modifier ?2 is NULL and the
// age test is true for each row. With "-7 days", rows created before that moment drop out.
std::expected<std::int64_t, db::DbError> count_local(sqlite3* db, std::string_view table,
                                                     std::string_view condition,
                                                     std::string_view scope,
                                                     std::optional<std::string_view> modifier) {
  // The table comes from the fixed list above, never from a caller.
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db, "SELECT COUNT(*) FROM " + std::string(table) +
                           " WHERE organization_id = ?1 AND scope = ?3" + std::string(condition) +
                           " AND (?2 IS NULL OR created_at >= datetime('now', ?2))"));
  stmt.bind_int64(1, db::kDefaultOrganizationId)
      .bind_optional_text(2, modifier)
      .bind_text(3, scope);
  MIREVAST_TRY(const bool row, stmt.step());
  // COUNT(*) without grouping yields a row even when nothing matches, so an empty table gives 0
  // through the first branch.
  return row ? stmt.column_int64(0) : 0;
}

}  // namespace

Json hub_graph_json(const HubGraph& graph) {
  Json nodes = Json::array();
  for (const HubGraphNode& node : graph.nodes) {
    nodes.push_back(Json{{"id", node.id}, {"label", node.label}, {"count", node.count}});
  }
  Json edges = Json::array();
  for (const HubGraphEdge& edge : graph.edges) {
    edges.push_back(Json{{"from", edge.from}, {"to", edge.to}, {"count", edge.count}});
  }
  return Json{{"nodes", std::move(nodes)}, {"edges", std::move(edges)}};
}

std::expected<HubGraph, db::DbError> count_local_graph(sqlite3* db, std::string_view scope,
                                                       BrainGraphRange range) {
  const auto modifier = local_range_modifier(range);
  std::vector<std::int64_t> counts;
  for (const Area& area : kLocalAreas) {
    MIREVAST_TRY(const std::int64_t count, count_local(db, area.table, "", scope, modifier));
    counts.push_back(count);
  }
  // Counts the invoice table a second time, now only rows with a payout, under the same scope and
  // range.
  MIREVAST_TRY(const std::int64_t linked,
               count_local(db, kLocalAreas[kInvoiceArea].table, " AND payout_id IS NOT NULL", scope,
                           modifier));
  return hub_graph(kLocalAreas, counts, linked);
}

std::expected<HubGraph, cloud::CloudError> count_cloud_graph(const cloud::CloudSettings& settings,
                                                             std::string_view access_token,
                                                             BrainGraphRange range) {
  // The organisation is needed by each request below, so failing to resolve it ends the call
  // before a count is asked for.
  MIREVAST_TRY(const std::string organization,
               cloud::resolve_cloud_organization(access_token, settings));
  const auto start = brain_range_start(range);
  // This is only a view into start, which therefore has to live until the last request is done.
  const auto since = start ? std::optional<std::string_view>(*start) : std::nullopt;
  std::vector<std::int64_t> counts;
  for (const Area& area : kCloudAreas) {
    MIREVAST_TRY(
        const std::int64_t count,
        cloud::count_cloud_rows_since(settings, access_token, area.table, organization, since));
    counts.push_back(count);
  }
  // The extra filter is the hosted counterpart of the local "payout_id IS NOT NULL".
  MIREVAST_TRY(
      const std::int64_t linked,
      cloud::count_cloud_rows_since(settings, access_token, kCloudAreas[kInvoiceArea].table,
                                    organization, since, "payout_id=not.is.null"));
  return hub_graph(kCloudAreas, counts, linked);
}

}  // namespace mirevast::goals
