#pragma once
// Commands of the client error log (front-end error reports) and of what this build is.

#include <string_view>

#include "commands/registry.hpp"

namespace mirevast::diagnostics {

void register_diagnostics_commands(commands::CommandRegistry& registry);

// true when the API base URL points at this machine (a local backend test build).
bool is_local_backend_url(std::string_view base_url);

}  // namespace mirevast::diagnostics
