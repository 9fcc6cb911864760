#pragma once
// The one record in which a node of the brain graph reaches the front end, the agent and the
// constellation, and how the two kinds of listed rows become one: a knowledge node (editable in
// the graph) and a row of a hub's business table (shown read-only, edited in its own area).

#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "base/record_form.hpp"
#include "domains/brain/hub_catalogue.hpp"

namespace mirevast::brain {

struct BrainNode {
  std::string id;
  std::string hub;
  std::optional<std::string> cluster = {};
  std::string node_type;
  std::string label;
  std::optional<std::string> summary = {};
  std::optional<std::string> ref_table = {};
  std::optional<std::string> ref_id = {};
  std::string status;
  std::string confidence_class;
  std::optional<std::string> created_at = {};
  std::optional<std::string> updated_at = {};
  bool editable = false;
};

// All thirteen keys, in the record's order; an absent value is null.
Json brain_node_json(const BrainNode& node);
// The same object appended as text, for lists of thousands.
void append_brain_node_json(std::string& out, const BrainNode& node);

// A row of knowledge_nodes as the listing reads it.
struct KnowledgeNodeRow {
  std::string id;
  std::string node_type;
  std::string label;
  std::optional<std::string> summary;
  std::optional<std::string> ref_table;
  std::optional<std::string> ref_id;
  std::string status;
  std::string confidence_class;
  std::optional<std::string> created_at;
  std::optional<std::string> updated_at;
};

const base::RecordForm<KnowledgeNodeRow>& knowledge_node_row_form();

BrainNode brain_node_from_knowledge_row(KnowledgeNodeRow row, std::string_view hub);

// Odd content never fails: a missing id is empty, a missing label "—", a missing type the hub.
BrainNode brain_node_from_source_row(const Json& row, std::string_view hub,
                                     const std::optional<std::string>& cluster,
                                     std::string_view table, const SourceTableColumns& columns);

// A business row's label: trimmed text cut to 120 characters ("…" after 117), a number or flag
// as its JSON text, anything else "—".
std::string source_label_text(const Json* value);

}  // namespace mirevast::brain
