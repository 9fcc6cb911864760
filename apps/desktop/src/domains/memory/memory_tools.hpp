#pragma once
// The agent's hands on what the assistant remembers in the signed-in account: find memories by
// a piece of their text, and correct one. A correction by the agent is a proposal: it waits for
// the owner's review like any other memory the assistant suggested.

#include "tools/tool_operation.hpp"

namespace mirevast::agent {

inline constexpr std::size_t kMostMemoryHits = 20;

std::expected<ToolOutcome, std::string> memory_search_arm(const ArmInput& input);
std::expected<ToolOutcome, std::string> memory_correct_arm(const ArmInput& input);

}  // namespace mirevast::agent
