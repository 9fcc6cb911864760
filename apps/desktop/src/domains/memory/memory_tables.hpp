/*
 * Lists the tables of this domain as compile-time entries that pair each account table with the
 * SQL condition selecting one account's rows, and set apart the two word index tables as device
 * tables without such a condition.
 */
#pragma once
// The memory domain's tables: whose rows each holds and what the export and account deletion do
// with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::memory {

// Each "?" in a condition stands for the account scope. memory_versions and knowledge_edges find
// their rows through memories and knowledge_nodes and stand ahead of them: once the parent rows
// are deleted, the subqueries select nothing and the dependent rows can no longer be matched to an
// account.
inline constexpr std::array kMemoryTables = {
    db::account_table("memory", "memory_versions",
                      "memory_id IN (SELECT id FROM memories WHERE account_scope = ?)"),
    db::account_table("memory", "memory_mirror_backlog", db::kAccountScopeCondition)
        .left_out_of_export(
            "mirror work still to be done for memories, which are exported themselves"),
    db::account_table("memory", "memories", db::kAccountScopeCondition)
        .counted_unattributed("Erinnerungen"),
    db::account_table("memory", "knowledge_edges",
                      "from_node_id IN (SELECT id FROM knowledge_nodes WHERE account_scope = ?)"),
    db::account_table("memory", "knowledge_nodes", db::kAccountScopeCondition),
    db::account_table("memory", "learned_patterns", db::kAccountScopeCondition)
        .counted_unattributed("Gelerntes"),
    db::account_table("memory", "communication_profile", db::kAccountScopeCondition)
        .counted_unattributed("Kommunikationsprofil"),
    db::device_table("memory", "memory_word_parts",
                     "derived trigram index of the memories' words, kept by triggers and the "
                     "memory store; a memory's words go with it")
        .with_shadow_tables(),
    db::device_table(
        "memory", "memory_words_due",
        "memories whose words the store has still to write; an entry goes with its memory"),
};

}  // namespace mirevast::memory
