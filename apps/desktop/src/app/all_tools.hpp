#pragma once
// The one place that knows every domain's agent tools: each adds its own, one line per
// domain, and the catalogue keeps its own order whatever the order of the lines.

#include "tools/tool_registry.hpp"

namespace mirevast::app {

void register_all_tools(tools::ToolRegistry& registry);

// Fills the program's registry once; every later call finds it filled.
void install_all_tools();

}  // namespace mirevast::app
