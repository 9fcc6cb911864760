#pragma once
// The fixed catalogue of the brain graph's twenty hubs, in the order every hub list keeps:
// where each hub's entries come from (a business table, the knowledge nodes of its domain, or
// the graph's edges), the static clusters of the hubs that have them, and how a business
// table's rows are shown as nodes. All lookups are exact and case-sensitive.

#include <array>
#include <optional>
#include <span>
#include <string_view>

namespace mirevast::brain {

enum class HubSource { table, domain, edges };

struct BrainHub {
  std::string_view name;
  std::string_view label;
  std::string_view branch;  // "user", "business" or "system"
  HubSource source;
  std::string_view table = {};   // Table hubs only
  std::string_view filter = {};  // a ready query pair narrowing the table; may be empty
};

struct BrainCluster {
  std::string_view key;
  std::string_view label;
  std::string_view filter = {};  // added to the hub's own filter; may be empty
};

struct SourceTableColumns {
  std::string_view id_column;
  std::string_view label_column;
  std::optional<std::string_view> time_column;
};

std::span<const BrainHub> brain_hubs();

const BrainHub* find_brain_hub(std::string_view name);

// The hub's static clusters in their order; none for every other name.
std::span<const BrainCluster> hub_clusters(std::string_view hub);

// By exact table name; any other table shows its id as the label and has no time.
SourceTableColumns source_table_columns(std::string_view table);

inline constexpr std::array<std::string_view, 13> kBrainRelationTypes = {
    "RELATED_TO",   "PART_OF",      "BELONGS_TO",   "WORKS_ON", "HAS_GOAL",
    "PREFERS",      "CONNECTED_TO", "CREATED_FROM", "MENTIONS", "DERIVED_FROM",
    "SUPPORTED_BY", "CONTRADICTS",  "SUPERSEDES",
};

bool is_brain_relation_type(std::string_view relation_type);

}  // namespace mirevast::brain
