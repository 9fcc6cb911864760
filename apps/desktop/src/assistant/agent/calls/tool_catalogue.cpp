#include "assistant/agent/calls/tool_catalogue.hpp"

namespace mirevast::agent {

std::span<const ToolSpec> tool_catalogue() {
  return installed_tools().catalogue();
}

const ToolSpec* find_tool(std::string_view name) {
  return installed_tools().find_tool(name);
}

RiskTier classify_action_risk(std::string_view name) {
  return installed_tools().classify_action_risk(name);
}

std::span<const Operation> agent_operations() {
  return installed_tools().operations();
}

}  // namespace mirevast::agent
