#pragma once
// The agent's two reads of what the assistant learned about the owner in this account: every
// learning with its status, source and number of observations, and the observations behind
// one. The model reads the same as the owner's page, in the same order.

#include "tools/tool_operation.hpp"

namespace mirevast::agent {

std::expected<ToolOutcome, std::string> learning_list_arm(const ArmInput& input);
std::expected<ToolOutcome, std::string> learning_why_arm(const ArmInput& input);

}  // namespace mirevast::agent
