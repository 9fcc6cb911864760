// classify_action_risk: one tier for every action name the system knows, and the highest for
// the names it does not.

#include "assistant/agent/calls/tool_catalogue.hpp"
#include "domains/app_control/guard/action_risk.hpp"
#include "domains/audit/action_tiers.hpp"

namespace mirevast::agent {

RiskTier classify_action_risk(std::string_view name) {
  if (const auto tier = app_control::action_risk(name)) {
    return *tier;
  }
  if (const auto tier = audit::fixed_action_risk(name)) {
    return *tier;
  }
  if (const ToolSpec* spec = find_tool(name)) {
    return spec->risk;
  }
  return RiskTier::high;
}

}  // namespace mirevast::agent
