#pragma once
// The agent's goal tools on the account's one goal store, the device's: the goals listed (the
// first 50, latest period first), a goal created for the period from today to its deadline or
// the month's end, its target changed, its progress recorded. The agent speaks in the owner's
// units, the store in hundredths of them; ids travel as decimal text.

#include "tools/tool_operation.hpp"
#include "tools/tool_registry.hpp"

namespace mirevast::goals {

tools::ArmResult goal_list_arm(const tools::ArmInput& input);
tools::ArmResult goal_create_arm(const tools::ArmInput& input);
tools::ArmResult goal_update_arm(const tools::ArmInput& input);
tools::ArmResult goal_update_progress_arm(const tools::ArmInput& input);

// Adds the catalogue entries and operations of these tools.
void register_goals_tools(tools::ToolRegistry& registry);

}  // namespace mirevast::goals
