/*
 * Turns payouts that settle an invoice into nodes and edges, then reads the graph back and shapes
 * it as JSON. link_payouts_to_invoices writes both nodes of each payout first, because the edge
 * needs their ids, and removes outdated edges at the end. All SQL is left to the store functions,
 * and the first error stops the run.
 */
#include "domains/memory/knowledge_graph.hpp"

#include <fmt/format.h>

#include "base/money_text.hpp"
#include "base/try.hpp"

namespace mirevast::memory {

namespace {

constexpr std::string_view kPaidBy = "paid_by";

std::expected<void, db::DbError> link_payout(sqlite3* db, std::string_view scope,
                                             const SettlingPayout& payout) {
  // Gives the node's id whether the row is new or was there before, so repeated runs reach the
  // same edge.
  MIREVAST_TRY(const std::int64_t payout_node,
               insert_knowledge_node(db, scope, "payout", "payouts", payout.payout_id,
                                     payout_node_label(payout.occurred_on, payout.amount_cents)));
  MIREVAST_TRY(const std::int64_t invoice_node,
               insert_knowledge_node(db, scope, "invoice", "invoices", payout.invoice_id,
                                     payout.invoice_number));
  MIREVAST_TRY(const std::int64_t in_scope,
               count_scope_nodes(db, payout_node, invoice_node, scope));
  // Two different ids inside the scope count as 2. Equal ids would match a single row in the IN
  // list, hence 1. A lower count means a node lies outside the scope, and the edge is refused
  // before it is written.
  if (in_scope != (payout_node == invoice_node ? 1 : 2)) {
    return std::unexpected(db::DbError{db::DbErrorKind::engine, SQLITE_CONSTRAINT,
                                       "knowledge edge between nodes of different accounts"});
  }
  return insert_knowledge_edge(db, payout_node, invoice_node, kPaidBy);
}

}  // namespace

// The amount comes in cents: 125000 is written as 1250.00.
std::string payout_node_label(std::string_view occurred_on, std::int64_t amount_cents) {
  return fmt::format("Auszahlung {} ({})", occurred_on, base::machine_money_amount(amount_cents));
}

std::expected<void, db::DbError> link_payouts_to_invoices(sqlite3* db, std::string_view scope) {
  MIREVAST_TRY(const auto payouts, list_settling_payouts(db, scope));
  for (const SettlingPayout& payout : payouts) {
    MIREVAST_TRY(link_payout(db, scope, payout));
  }
  // Runs after the loop so that edges follow a changed invoice: if payout 7 moves from invoice 3
  // to invoice 4, the loop adds the edge to 4 and this step removes the one to 3.
  return drop_unbacked_payout_edges(db, scope);
}

std::expected<KnowledgeGraph, db::DbError> read_knowledge_graph(sqlite3* db,
                                                                std::string_view scope) {
  MIREVAST_TRY(auto nodes, list_knowledge_nodes(db, scope));
  MIREVAST_TRY(auto edges, list_knowledge_edges(db, scope));
  return KnowledgeGraph{std::move(nodes), std::move(edges)};
}

Json knowledge_graph_json(const KnowledgeGraph& graph) {
  Json nodes = Json::array();
  for (const KnowledgeNode& node : graph.nodes) {
    // Ids stay numbers here, unlike the texts of the cloud graph, and a node without a record gets
    // null for both ref fields.
    nodes.push_back({{"id", node.id},
                     {"nodeType", node.node_type},
                     {"refTable", or_null(node.ref_table)},
                     {"refId", or_null(node.ref_id)},
                     {"label", node.label}});
  }
  Json edges = Json::array();
  for (const KnowledgeEdge& edge : graph.edges) {
    edges.push_back({{"id", edge.id},
                     {"fromNodeId", edge.from_node_id},
                     {"toNodeId", edge.to_node_id},
                     {"relationType", edge.relation_type}});
  }
  return {{"nodes", std::move(nodes)}, {"edges", std::move(edges)}};
}

}  // namespace mirevast::memory
