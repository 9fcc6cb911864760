#pragma once
// The tools the program registers (app/all_tools.cpp), filled on first use, for the tests that
// read the catalogue, check calls or run a tool without building the agent's service.

#include "tools/tool_registry.hpp"

namespace mirevast::testing {

const tools::ToolRegistry& program_tools();

}  // namespace mirevast::testing
