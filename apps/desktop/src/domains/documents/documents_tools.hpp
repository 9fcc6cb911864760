#pragma once
// The agent's hands on the owner's own documents on this device: search the passages or read
// one whole, find which documents name each other, delete one with every version of it. No
// session is needed; the document store resolves the account scope itself.

#include <optional>
#include <string_view>

#include "base/json.hpp"
#include "tools/tool_operation.hpp"
#include "tools/tool_registry.hpp"

namespace mirevast::documents {

tools::ArmResult document_search_arm(const tools::ArmInput& input);
tools::ArmResult document_links_arm(const tools::ArmInput& input);
tools::ArmResult document_delete_arm(const tools::ArmInput& input);

// What deleting the document takes with it: {"versions": n, "files": [names, newest first]};
// none when the account has no such document or it cannot be read.
std::optional<Json> document_deletion_details(runtime::AppState& state, std::string_view id);

// Adds the catalogue entries and operations of the search and the mentions.
void register_documents_tools(tools::ToolRegistry& registry);

// Adds the deletion on its own, so that the catalogue can place it apart from the reads.
void register_document_deletion_tool(tools::ToolRegistry& registry);

}  // namespace mirevast::documents
