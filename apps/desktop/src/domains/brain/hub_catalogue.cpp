/*
 * Holds the catalogue as constant arrays and answers lookups by scanning them from the front. A
 * hub's name is the key that ties the parts together: it finds the hub's entry and its static
 * clusters, while the entry's table name finds the columns that table is shown with. The spans,
 * pointers and string views handed out refer to static data, so callers may keep them for the
 * whole run and own nothing.
 */
#include "domains/brain/hub_catalogue.hpp"

#include <algorithm>

namespace mirevast::brain {

namespace {

using enum HubSource;

// Names and order match kBrainHubOrder in hub_order.hpp, so a hub added, renamed or moved here
// needs the same change there. Several hubs can share one table and differ only by filter:
// "memories" serves preferences, projects, knowledge and history. Filters carry no leading or
// trailing "&", because the code that joins them adds it.
constexpr BrainHub kHubs[] = {
    {"identity", "Identität", "user", domain},
    {"preferences", "Präferenzen", "user", table, "memories", "type=eq.preference"},
    {"goals", "Ziele", "user", table, "business_goals"},
    {"projects", "Projekte", "user", table, "memories", "type=eq.project"},
    {"people", "Personen", "user", domain},
    {"relationships", "Beziehungen", "user", edges},
    {"commerce", "Commerce", "business", table, "commerce_customer_subscriptions"},
    {"invoices", "Rechnungen", "business", table, "commerce_invoices"},
    {"banking", "Banking", "business", table, "banking_transactions"},
    {"payouts", "Auszahlungen", "business", table, "payouts"},
    {"trading", "Trading", "business", table, "trading_analyses"},
    {"networking", "Networking", "business", table, "networking_leads"},
    {"calendar", "Kalender", "business", domain},
    {"apps", "Apps", "system", domain},
    {"automations", "Automationen", "system", domain},
    {"assets", "Assets", "system", domain},
    {"knowledge", "Wissen", "system", table, "memories", "type=eq.fact"},
    {"patterns", "Muster", "system", table, "learned_patterns", "status=eq.confirmed"},
    {"hypotheses", "Hypothesen", "system", table, "learned_patterns",
     "status=eq.pending_confirmation"},
    {"history", "Verlauf", "system", table, "memories", "supersedes_id=not.is.null"},
};

constexpr BrainCluster kGoalClusters[] = {
    {"active", "Aktiv", "status=eq.active"},
    {"achieved", "Erreicht", "status=eq.achieved"},
};
constexpr BrainCluster kBankingClusters[] = {
    {"incoming", "Eingang", "direction=eq.income"},
    {"outgoing", "Ausgang", "direction=eq.expense"},
};
constexpr BrainCluster kInvoiceClusters[] = {
    {"open", "Offen", "status=eq.open"},
    {"paid", "Bezahlt", "status=eq.paid"},
};
constexpr BrainCluster kMemoryClusters[] = {
    {"confirmed", "Bestätigt", "validation_status=eq.confirmed"},
    {"pending", "Offen", "validation_status=eq.pending"},
};
// The empty filter narrows nothing, so this cluster covers what the hub's own filter selects.
constexpr BrainCluster kPatternClusters[] = {
    {"all", "Alle"},
};

struct TableColumns {
  std::string_view table;
  SourceTableColumns columns;
};

// Each table named in kHubs has an entry here. A new table hub needs one too, or its rows show
// their id as the label.
constexpr TableColumns kTableColumns[] = {
    {"payouts", {"id", "description", "created_at"}},
    {"memories", {"id", "content", "created_at"}},
    {"business_goals", {"id", "title", "created_at"}},
    {"trading_analyses", {"id", "data_source_label", "created_at"}},
    {"networking_leads", {"id", "display_name", "created_at"}},
    {"learned_patterns", {"id", "description", "created_at"}},
    {"commerce_invoices", {"id", "invoice_number", "created_at"}},
    {"banking_transactions", {"id", "description", "created_at"}},
    {"commerce_customer_subscriptions", {"id", "customer_name", "created_at"}},
};

}  // namespace

std::span<const BrainHub> brain_hubs() {
  return kHubs;
}

const BrainHub* find_brain_hub(std::string_view name) {
  const auto* found = std::find_if(std::begin(kHubs), std::end(kHubs),
                                   [&](const BrainHub& hub) { return hub.name == name; });
  return found == std::end(kHubs) ? nullptr : found;
}

// Goes by hub name, so a hub renamed in kHubs has to be renamed here as well or it loses its
// clusters. Table hubs without clusters, such as "payouts", get an empty span, and so do domain
// and edges hubs, whose clusters are grouped from the stored values instead.
std::span<const BrainCluster> hub_clusters(std::string_view hub) {
  if (hub == "goals") {
    return kGoalClusters;
  }
  if (hub == "banking") {
    return kBankingClusters;
  }
  if (hub == "invoices") {
    return kInvoiceClusters;
  }
  if (hub == "projects" || hub == "knowledge" || hub == "preferences") {
    return kMemoryClusters;
  }
  if (hub == "patterns" || hub == "hypotheses") {
    return kPatternClusters;
  }
  return {};
}

SourceTableColumns source_table_columns(std::string_view table) {
  for (const TableColumns& entry : kTableColumns) {
    if (entry.table == table) {
      return entry.columns;
    }
  }
  return {"id", "id", std::nullopt};
}

bool is_brain_relation_type(std::string_view relation_type) {
  return std::find(kBrainRelationTypes.begin(), kBrainRelationTypes.end(), relation_type) !=
         kBrainRelationTypes.end();
}

}  // namespace mirevast::brain
