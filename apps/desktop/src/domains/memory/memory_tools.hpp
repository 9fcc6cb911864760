#pragma once
// The agent's hands on what the assistant remembers in the signed-in account: find memories by
// a piece of their text, and correct one. A correction by the agent is a proposal: it waits for
// the owner's review like any other memory the assistant suggested.

#include "tools/tool_operation.hpp"
#include "tools/tool_registry.hpp"

namespace mirevast::memory {

inline constexpr std::size_t kMostMemoryHits = 20;

tools::ArmResult memory_search_arm(const tools::ArmInput& input);
tools::ArmResult memory_correct_arm(const tools::ArmInput& input);

// Adds the catalogue entries and operations of these tools.
void register_memory_tools(tools::ToolRegistry& registry);

}  // namespace mirevast::memory
