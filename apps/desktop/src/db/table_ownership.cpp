#include "db/table_ownership.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "base/try.hpp"
#include "db/statement.hpp"

namespace mirevast::db {

namespace {

using enum OwnershipKind;

constexpr std::string_view kByInvoice = "invoice_id IN (SELECT id FROM invoices WHERE scope = ?)";
constexpr std::string_view kByConnection =
    "connection_id IN (SELECT id FROM tradingview_connections WHERE scope = ?)";
constexpr std::string_view kByConversation =
    "conversation_id IN (SELECT id FROM conversations WHERE scope = ?)";
constexpr std::string_view kBySource =
    "source_id IN (SELECT id FROM sources WHERE account_scope = ?)";
constexpr std::string_view kScope = "scope = ?";
constexpr std::string_view kAccountScope = "account_scope = ?";
constexpr std::string_view kRoleModel = "static role model";
constexpr std::string_view kIndexInternals = "full-text index internals";

constexpr std::array<OwnershipEntry, 84> kOwnership = {{
    {"invoice_items", account, kByInvoice},
    {"invoice_payments", account, kByInvoice},
    {"invoices", account, kScope},
    {"payouts", account, kScope},
    {"bank_transactions", account, kScope},
    {"bank_imports", account, kScope},
    {"unfinished_cloud_bank_imports", account, kScope},
    {"subscriptions", account, kScope},
    {"shopify_connections", account, kAccountScope},
    {"mentor_tasks", account, kScope},
    {"mentor_focus_tasks", account, kScope},
    {"business_goals", account, kScope},
    {"calendar_events", account, kScope},
    {"calendar_subscriptions", account, kScope},
    {"automation_runs", account, kScope},
    {"automation_jobs", account, kScope},
    {"outreach_messages", account, kScope},
    {"leads", account, kScope},
    {"outreach_templates", account, kScope},
    {"social_connections", account, kAccountScope},
    {"footprint_imbalances", account,
     "footprint_bar_id IN (SELECT fb.id FROM footprint_bars fb JOIN tradingview_connections c "
     "ON c.id = fb.connection_id WHERE c.scope = ?)"},
    {"footprint_bars", account, kByConnection},
    {"tradingview_events", account, kByConnection},
    {"tradingview_streams", account, kByConnection},
    {"tradingview_connections", account, kScope},
    {"trading_analyses", account, kScope},
    {"market_requests", account, kScope},
    {"trading_images", account, kScope},
    {"memory_versions", account, "memory_id IN (SELECT id FROM memories WHERE account_scope = ?)"},
    {"memory_mirror_backlog", account, kAccountScope},
    {"memories", account, kAccountScope},
    {"knowledge_edges", account,
     "from_node_id IN (SELECT id FROM knowledge_nodes WHERE account_scope = ?)"},
    {"knowledge_nodes", account, kAccountScope},
    {"learning_evidence", account,
     "candidate_id IN (SELECT id FROM learning_candidates WHERE account_scope = ?)"},
    {"learning_candidates", account, kAccountScope},
    {"learning_tombstones", account, kAccountScope},
    {"learned_patterns", account, kAccountScope},
    {"experiences", account, kAccountScope},
    {"communication_profile", account, kAccountScope},
    {"voice_turns", account, kByConversation},
    {"messages", account, kByConversation},
    {"conversations", account, kScope},
    {"notifications", account, kScope},
    {"ai_feedback", account, kScope},
    {"body_profile", account, kScope},
    {"body_metrics", account, kScope},
    {"body_goals", account, kScope},
    {"nutrition_entries", account, kScope},
    {"write_intents", account, kScope},
    {"source_passages", account, kBySource},
    {"source_origins", account, kBySource},
    {"sources", account, kAccountScope},
    {"agent_run_entries", account, "run_id IN (SELECT run_id FROM agent_runs WHERE scope = ?)"},
    {"agent_runs", account, kScope},
    {"pending_source_deletions", device,
     "note that a deleted document's original is still to be removed; carries a path, no "
     "content"},
    {"pending_file_removals", device,
     "note that a deleted account's file is still to be removed; carries a path, no content"},
    {"organizations", device,
     "the one local organisation every row points at; resetting it would reach every "
     "account's rows through ON DELETE CASCADE"},
    {"settings", device, "installation settings"},
    {"invoice_number_counters", device,
     "the invoice numbers given out on this device; one sequence serves every account, and a "
     "deleted account's numbers stay taken"},
    {"app_access", device, "program permissions of this device"},
    {"audit_logs", device, "the installation's security log"},
    {"transaction_categories", device, "built-in categories shared by every import"},
    {"permissions", device, kRoleModel},
    {"roles", device, kRoleModel},
    {"role_permissions", device, kRoleModel},
    {"market_data", device, "public market data cache"},
    {"news_events", device, "public news cache"},
    {"source_search", device,
     "derived full-text index over source_passages, maintained by triggers"},
    {"source_search_words", device,
     "derived counts of the index's words per account, kept by the writers of passages; an "
     "account's counts go with its passages"},
    {"source_search_words_due", device,
     "index rows the writers of passages have still to count; counted with the next write"},
    {"memory_words", device,
     "derived word index over memories, kept by triggers and the memory store; a memory's "
     "words go with it"},
    {"memory_words_due", device,
     "memories whose words the store has still to write; an entry goes with its memory"},
    {"calendar_source_arrivals", device,
     "derived counts of each account's calendar events per source and arrival, kept by "
     "triggers; an account's counts go with its events"},
    {"source_search_config", device, kIndexInternals},
    {"source_search_content", device, kIndexInternals},
    {"source_search_data", device, kIndexInternals},
    {"source_search_docsize", device, kIndexInternals},
    {"source_search_idx", device, kIndexInternals},
    {"lead_search", device,
     "derived trigram index over the searched columns of leads, kept by "
     "triggers; a lead's entry goes with it"},
    {"lead_search_config", device, kIndexInternals},
    {"lead_search_content", device, kIndexInternals},
    {"lead_search_data", device, kIndexInternals},
    {"lead_search_docsize", device, kIndexInternals},
    {"lead_search_idx", device, kIndexInternals},
}};

constexpr std::array<QuarantineLabel, 22> kQuarantineLabels = {{
    {"invoices", "Rechnungen"},
    {"payouts", "Auszahlungen"},
    {"bank_imports", "Kontoauszug-Importe"},
    {"subscriptions", "Abos"},
    {"shopify_connections", "Shop-Verbindungen"},
    {"business_goals", "Ziele"},
    {"mentor_tasks", "Mentor-Aufgaben"},
    {"calendar_events", "Kalendertermine"},
    {"calendar_subscriptions", "Kalender-Abos"},
    {"leads", "Kontakte"},
    // Every database starts with this example; untouched it is no older entry of anybody's.
    {"outreach_templates", "Nachrichtenvorlagen",
     "id = 1 AND name = 'Opening Message (Standard)' AND created_at = updated_at"},
    {"social_connections", "Social-Media-Verbindungen"},
    {"tradingview_connections", "TradingView-Verbindungen"},
    {"market_requests", "Marktanalysen"},
    {"memories", "Erinnerungen"},
    {"learned_patterns", "Gelerntes"},
    {"communication_profile", "Kommunikationsprofil"},
    {"conversations", "Gespräche"},
    {"sources", "Dokumente"},
    {"agent_runs", "Agenten-Aufgaben"},
    {"body_metrics", "Körperdaten"},
    {"nutrition_entries", "Ernährungseinträge"},
}};

}  // namespace

std::span<const OwnershipEntry> ownership() {
  return kOwnership;
}

const OwnershipEntry* find_ownership(std::string_view table) {
  const auto it = std::find_if(kOwnership.begin(), kOwnership.end(),
                               [table](const OwnershipEntry& e) { return e.table == table; });
  return it == kOwnership.end() ? nullptr : &*it;
}

std::span<const QuarantineLabel> quarantine_counted_tables() {
  return kQuarantineLabels;
}

std::expected<std::int64_t, DbError> count_account_rows(sqlite3* db, const OwnershipEntry& entry,
                                                        std::string_view scope) {
  // Table names and conditions are the constants above; only the scope comes from outside,
  // and it is bound.
  const std::string sql =
      "SELECT COUNT(*) FROM " + std::string(entry.table) + " WHERE " + std::string(entry.text);
  MIREVAST_TRY(auto stmt, Statement::prepare(db, sql));
  stmt.bind_text(1, scope);
  MIREVAST_TRY(auto row, stmt.step());
  return row ? stmt.column_int64(0) : 0;
}

std::expected<std::vector<UnattributedCount>, DbError> count_unattributed_rows(sqlite3* db) {
  std::vector<UnattributedCount> counts;
  for (const auto& counted : kQuarantineLabels) {
    const OwnershipEntry* entry = find_ownership(counted.table);
    if (entry == nullptr || entry->kind != OwnershipKind::account) {
      continue;
    }
    std::string condition(entry->text);
    if (!counted.seeded.empty()) {
      condition = "(" + condition + ") AND NOT (" + std::string(counted.seeded) + ")";
    }
    MIREVAST_TRY(auto count, count_account_rows(db, {entry->table, entry->kind, condition},
                                                kUnattributedScope));
    if (count > 0) {
      counts.push_back({counted.label, count});
    }
  }
  return counts;
}

}  // namespace mirevast::db
