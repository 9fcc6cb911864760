#pragma once
// Every domain's agent tools in one registry, for the agent's service to own.

#include "tools/tool_registry.hpp"

namespace mirevast::app {

tools::ToolRegistry all_tools();

}  // namespace mirevast::app
