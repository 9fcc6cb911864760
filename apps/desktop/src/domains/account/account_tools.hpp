#pragma once
// What the account lends the agent's tools: the account scope an operation that needs one
// obtains before its body runs (the executor's frame asks for it through the registry).

#include "tools/tool_registry.hpp"

namespace mirevast::account {

void register_account_tools(tools::ToolRegistry& registry);

}  // namespace mirevast::account
