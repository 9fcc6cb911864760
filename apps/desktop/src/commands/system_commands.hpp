#pragma once
// Synchronous commands whose answers are fixed in the program or known at build time.

#include <string_view>

#include "commands/registry.hpp"

namespace mirevast::commands {

void register_system_commands(CommandRegistry& registry);

// true when the API base URL points at this machine (a local backend test build).
bool is_local_backend_url(std::string_view base_url);

}  // namespace mirevast::commands
