#pragma once
// The agent's two tools on the knowledge graph: creating one node in the hosted graph and
// finding it again by reading its hub back, and reading the graph (its first 50 nodes and 50
// relations with their totals), hosted or from the device's own graph.

#include <expected>
#include <string>
#include <string_view>

#include "cloud/hosted_settings.hpp"
#include "tools/tool_operation.hpp"
#include "tools/tool_outcome.hpp"
#include "tools/tool_registry.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::brain {

inline constexpr std::string_view kAgentConfidenceClass = "ai_inferred";

tools::ArmResult knowledge_graph_write_arm(const tools::ArmInput& input);
tools::ArmResult knowledge_graph_read_arm(const tools::ArmInput& input);

tools::ToolOutcome read_knowledge_graph_cloud(const cloud::CloudSettings& settings,
                                              std::string_view access_token);
// The scope's nodes, and the relations whose two ends are both nodes of the scope.
tools::ToolOutcome read_knowledge_graph_local(runtime::AppState& state, std::string_view scope);

// "12 Knoten. 30 Beziehung(en)." with the graph evidence.
tools::ToolOutcome knowledge_graph_outcome(std::string_view store, bool nodes_exact,
                                           std::int64_t node_count, bool edges_exact,
                                           std::int64_t edge_count, Json nodes, Json edges);

// Adds the catalogue entries and operations of these tools.
void register_brain_tools(tools::ToolRegistry& registry);

}  // namespace mirevast::brain
