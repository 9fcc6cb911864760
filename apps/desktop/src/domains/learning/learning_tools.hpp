#pragma once
// The agent's two reads of what the assistant learned about the owner in this account: every
// learning with its status, source and number of observations, and the observations behind
// one. The model reads the same as the owner's page, in the same order.

#include "tools/tool_operation.hpp"
#include "tools/tool_registry.hpp"

namespace mirevast::learning {

tools::ArmResult learning_list_arm(const tools::ArmInput& input);
tools::ArmResult learning_why_arm(const tools::ArmInput& input);

// Adds the catalogue entries and operations of these tools.
void register_learning_tools(tools::ToolRegistry& registry);

}  // namespace mirevast::learning
