#pragma once
// The agent's mentor tool: the mentor's observations on every goal of the account and, apart
// from them, at most one reasoned next step each, for the day the agent names or else today
// on this machine's calendar.

#include "tools/tool_operation.hpp"
#include "tools/tool_registry.hpp"

namespace mirevast::mentor {

tools::ArmResult mentor_advice_arm(const tools::ArmInput& input);

// Adds the catalogue entries and operations of these tools.
void register_mentor_tools(tools::ToolRegistry& registry);

}  // namespace mirevast::mentor
