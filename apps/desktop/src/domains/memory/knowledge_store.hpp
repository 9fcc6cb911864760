#pragma once
// The SQL of the local knowledge graph: typed nodes that stand for the account's records (an
// invoice, a payout, …), keyed by the record so that writing one again refreshes its label,
// and typed edges between nodes of one account. An edge has no account of its own: it belongs
// to the account of its nodes.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"

namespace mirevast::memory {

struct KnowledgeNode {
  std::int64_t id = 0;
  std::string node_type;
  std::optional<std::string> ref_table;
  std::optional<std::int64_t> ref_id;
  std::string label;
};

struct KnowledgeEdge {
  std::int64_t id = 0;
  std::int64_t from_node_id = 0;
  std::int64_t to_node_id = 0;
  std::string relation_type;
};

// A payout of the scope that settles an invoice of the same scope.
struct SettlingPayout {
  std::int64_t payout_id = 0;
  std::string occurred_on;
  std::int64_t invoice_id = 0;
  std::int64_t amount_cents = 0;
  std::string invoice_number;
};

std::expected<std::vector<SettlingPayout>, db::DbError> list_settling_payouts(
    sqlite3* db, std::string_view scope);

// The id of the record's node, new or existing; its label is now the given one.
std::expected<std::int64_t, db::DbError> insert_knowledge_node(sqlite3* db, std::string_view scope,
                                                               std::string_view node_type,
                                                               std::string_view ref_table,
                                                               std::int64_t ref_id,
                                                               std::string_view label);

// How many of the two nodes belong to the scope.
std::expected<std::int64_t, db::DbError> count_scope_nodes(sqlite3* db, std::int64_t first,
                                                           std::int64_t second,
                                                           std::string_view scope);

// An existing edge stays as it is.
std::expected<void, db::DbError> insert_knowledge_edge(sqlite3* db, std::int64_t from_node_id,
                                                       std::int64_t to_node_id,
                                                       std::string_view relation_type);

// The scope's "paid_by" edges between a payout node and an invoice node whose payout no longer
// settles that invoice; the nodes stay.
std::expected<void, db::DbError> drop_unbacked_payout_edges(sqlite3* db, std::string_view scope);

std::expected<std::vector<KnowledgeNode>, db::DbError> list_knowledge_nodes(sqlite3* db,
                                                                            std::string_view scope);
// The edges that start at a node of the scope.
std::expected<std::vector<KnowledgeEdge>, db::DbError> list_knowledge_edges(sqlite3* db,
                                                                            std::string_view scope);

}  // namespace mirevast::memory
