#pragma once
// The account's knowledge graph as the front end shows it, brought up to date first with the
// one relation the business records imply: a payout that settles an invoice is a "payout"
// node joined by a "paid_by" edge to the invoice's "invoice" node. Nodes are keyed by their
// record, so this runs on every request; an edge whose payout no longer settles that invoice
// goes. The statements run one by one, not as one transaction: what was written before a
// failure stays.

#include <sqlite3.h>

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "db/db_error.hpp"
#include "domains/memory/knowledge_store.hpp"

namespace mirevast::memory {

struct KnowledgeGraph {
  std::vector<KnowledgeNode> nodes;
  std::vector<KnowledgeEdge> edges;
};

// "Auszahlung 2025-03-01 (1250.00)".
std::string payout_node_label(std::string_view occurred_on, std::int64_t amount_cents);

std::expected<void, db::DbError> link_payouts_to_invoices(sqlite3* db, std::string_view scope);

// The scope's nodes, whoever wrote them, and the edges that start at one of them.
std::expected<KnowledgeGraph, db::DbError> read_knowledge_graph(sqlite3* db,
                                                                std::string_view scope);

// {"nodes": [{"id", "nodeType", "refTable", "refId", "label"}], "edges": [{"id", "fromNodeId",
// "toNodeId", "relationType"}]}.
Json knowledge_graph_json(const KnowledgeGraph& graph);

}  // namespace mirevast::memory
