#pragma once
// The front end's commands on the cloud account's memories: list and import them, confirm,
// reject, correct, edit and delete one, and report how far this device's copy is behind; and
// the agent's correction of a memory's content, the same operation as the front end's edit.

#include <expected>
#include <string_view>

#include "commands/registry.hpp"
#include "domains/memory/cloud/memory_cloud.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::memory {

void register_cloud_memory_commands(commands::CommandRegistry& registry);

// The content of one cloud memory replaced in place, then the local copy brought in step. A
// refused account, or a cloud write that failed, is the error; a local half that failed is not.
std::expected<CloudMemoryRow, commands::CommandError> correct_memory_for_agent(
    runtime::AppState& state, std::string_view memory_id, std::string_view content);

}  // namespace mirevast::memory
