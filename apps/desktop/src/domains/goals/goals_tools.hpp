#pragma once
// The agent's goal tools on the account's one goal store, the device's: the goals listed (the
// first 50, latest period first), a goal created for the period from today to its deadline or
// the month's end, its target changed, its progress recorded. The agent speaks in the owner's
// units, the store in hundredths of them; ids travel as decimal text.

#include "tools/tool_operation.hpp"

namespace mirevast::agent {

std::expected<ToolOutcome, std::string> goal_list_arm(const ArmInput& input);
std::expected<ToolOutcome, std::string> goal_create_arm(const ArmInput& input);
std::expected<ToolOutcome, std::string> goal_update_arm(const ArmInput& input);
std::expected<ToolOutcome, std::string> goal_update_progress_arm(const ArmInput& input);

}  // namespace mirevast::agent
