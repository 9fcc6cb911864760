/*
 * Turns knowledge rows and business table rows into the common BrainNode and writes that node as
 * JSON. A knowledge row is read through knowledge_node_row_form and moved over field by field,
 * while a business row stays raw JSON and is picked apart by column name, with a fallback for what
 * is missing or of the wrong type. The node then leaves either as a Json value or as text appended
 * to a string, and both writers must give the same keys.
 */
#include "domains/brain/brain_node.hpp"

#include "base/json_text.hpp"

#include "base/unicode_space.hpp"
#include "base/utf8.hpp"

namespace mirevast::brain {

namespace {

// A label of exactly 120 characters stays whole. One of 121 is cut to 117 and gets "…", which
// makes 118.
constexpr std::size_t kLongestLabel = 120;
constexpr std::size_t kCutLabel = 117;
constexpr std::string_view kNoLabel = "—";

// Null means that the row is no object or lacks the key. A key holding JSON null still gives a
// pointer, so callers check the value's type as well. The pointer leads into the row and is valid
// only as long as the row is.
const Json* member(const Json& row, std::string_view key) {
  if (!row.is_object()) {
    return nullptr;
  }
  const auto found = row.find(key);
  return found == row.end() ? nullptr : &*found;
}

std::optional<std::string> text_member(const Json& row, std::string_view key) {
  const Json* value = member(row, key);
  if (value == nullptr || !value->is_string()) {
    return std::nullopt;
  }
  return value->get<std::string>();
}

// Only memories carry a validation status; every other table's rows are observed facts.
std::string source_confidence(const Json& row, std::string_view table) {
  // A missing status compares unequal to both texts, so it falls through to "system_observed", as
  // does a status other than these two.
  if (table == "memories") {
    const auto status = text_member(row, "validation_status");
    if (status == "pending") {
      return "ai_inferred";
    }
    if (status == "confirmed") {
      return "user_confirmed";
    }
  }
  return "system_observed";
}

}  // namespace

Json brain_node_json(const BrainNode& node) {
  return Json{{"id", node.id},
              {"hub", node.hub},
              {"cluster", or_null(node.cluster)},
              {"nodeType", node.node_type},
              {"label", node.label},
              {"summary", or_null(node.summary)},
              {"refTable", or_null(node.ref_table)},
              {"refId", or_null(node.ref_id)},
              {"status", node.status},
              {"confidenceClass", node.confidence_class},
              {"createdAt", or_null(node.created_at)},
              {"updatedAt", or_null(node.updated_at)},
              {"editable", node.editable}};
}

// Keys and punctuation are written by hand here, so a field added to brain_node_json has to be
// added here too, in the same place. Text goes through append_json_string, which keeps quotes in a
// label from breaking the object.
void append_brain_node_json(std::string& out, const BrainNode& node) {
  out += "{\"id\":";
  base::append_json_string(out, node.id);
  out += ",\"hub\":";
  base::append_json_string(out, node.hub);
  out += ",\"cluster\":";
  base::append_json_or_null(out, node.cluster);
  out += ",\"nodeType\":";
  base::append_json_string(out, node.node_type);
  out += ",\"label\":";
  base::append_json_string(out, node.label);
  out += ",\"summary\":";
  base::append_json_or_null(out, node.summary);
  out += ",\"refTable\":";
  base::append_json_or_null(out, node.ref_table);
  out += ",\"refId\":";
  base::append_json_or_null(out, node.ref_id);
  out += ",\"status\":";
  base::append_json_string(out, node.status);
  out += ",\"confidenceClass\":";
  base::append_json_string(out, node.confidence_class);
  out += ",\"createdAt\":";
  base::append_json_or_null(out, node.created_at);
  out += ",\"updatedAt\":";
  base::append_json_or_null(out, node.updated_at);
  // The flag comes last because its two literals also close the object.
  out += node.editable ? ",\"editable\":true}" : ",\"editable\":false}";
}

const base::RecordForm<KnowledgeNodeRow>& knowledge_node_row_form() {
  using base::json_only_field;
  using Row = KnowledgeNodeRow;
  // Built on the first call and kept for the rest of the program, so the returned reference stays
  // valid.
  static const base::RecordForm<Row> form{
      "Row",
      {json_only_field("id", &Row::id, base::TextForm{}),
       json_only_field("node_type", &Row::node_type, base::TextForm{}),
       json_only_field("label", &Row::label, base::TextForm{}),
       json_only_field("summary", &Row::summary, base::OptionalTextForm{}),
       json_only_field("ref_table", &Row::ref_table, base::OptionalTextForm{}),
       json_only_field("ref_id", &Row::ref_id, base::OptionalTextForm{}),
       json_only_field("status", &Row::status, base::TextForm{}),
       json_only_field("confidence_class", &Row::confidence_class, base::TextForm{}),
       json_only_field("created_at", &Row::created_at, base::OptionalTextForm{}),
       json_only_field("updated_at", &Row::updated_at, base::OptionalTextForm{})}};
  return form;
}

// The row is taken by value so that its texts can be moved out. The node type is the exception: it
// fills both cluster and node_type and is therefore copied, since a move into the first would
// leave nothing dependable for the second.
BrainNode brain_node_from_knowledge_row(KnowledgeNodeRow row, std::string_view hub) {
  return BrainNode{.id = std::move(row.id),
                   .hub = std::string(hub),
                   .cluster = row.node_type,
                   .node_type = row.node_type,
                   .label = std::move(row.label),
                   .summary = std::move(row.summary),
                   .ref_table = std::move(row.ref_table),
                   .ref_id = std::move(row.ref_id),
                   .status = std::move(row.status),
                   .confidence_class = std::move(row.confidence_class),
                   .created_at = std::move(row.created_at),
                   .updated_at = std::move(row.updated_at),
                   .editable = true};
}

BrainNode brain_node_from_source_row(const Json& row, std::string_view hub,
                                     const std::optional<std::string>& cluster,
                                     std::string_view table, const SourceTableColumns& columns) {
  // An id that is not JSON text counts as missing, so a numeric 42 gives "" here. The same text
  // serves as the node's own id and as ref_id, which together with ref_table points back to the
  // business row.
  const std::string id = text_member(row, columns.id_column).value_or("");
  return BrainNode{.id = id,
                   .hub = std::string(hub),
                   .cluster = cluster,
                   .node_type = text_member(row, "type").value_or(std::string(hub)),
                   .label = source_label_text(member(row, columns.label_column)),
                   .ref_table = std::string(table),
                   .ref_id = id,
                   .status = "active",
                   .confidence_class = source_confidence(row, table),
                   .created_at = text_member(row, "created_at"),
                   .editable = false};
}

std::string source_label_text(const Json* value) {
  if (value == nullptr) {
    return std::string(kNoLabel);
  }
  // Numbers and flags keep their JSON spelling: 3 becomes "3" and true becomes "true". Null,
  // arrays and objects go on to the dash below.
  if (value->is_boolean() || value->is_number()) {
    return value->dump();
  }
  if (!value->is_string()) {
    return std::string(kNoLabel);
  }
  const std::string text = value->get<std::string>();
  // The trimmed view points into text, so each return below makes a string of its own. Trimming
  // comes before the length check, so surrounding white space neither counts towards the limit nor
  // hides an empty label.
  const std::string_view trimmed = base::trim_white_space(text);
  if (trimmed.empty()) {
    return std::string(kNoLabel);
  }
  if (base::utf8_length(trimmed) > kLongestLabel) {
    return std::string(base::utf8_prefix(trimmed, kCutLabel)) + "…";
  }
  return std::string(trimmed);
}

}  // namespace mirevast::brain
