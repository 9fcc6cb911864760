#pragma once
// The agent's mentor tool: the mentor's observations on every goal of the account and, apart
// from them, at most one reasoned next step each, for the day the agent names or else today
// on this machine's calendar.

#include "tools/tool_operation.hpp"

namespace mirevast::agent {

std::expected<ToolOutcome, std::string> mentor_advice_arm(const ArmInput& input);

}  // namespace mirevast::agent
