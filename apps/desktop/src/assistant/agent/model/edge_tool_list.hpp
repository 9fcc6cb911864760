#pragma once
// The "tools" member of a model request on the hosted AI service's chat: one object per offered
// tool, rebuilt for every request and never stored with the run.

#include <vector>

#include "assistant/agent/calls/gateway.hpp"
#include "base/json.hpp"

namespace mirevast::agent {

// [{"description", "input_schema", "name"}, …] in the definitions' order, members in ascending
// key order like every object the program builds as a value.
Json build_edge_model_input(const std::vector<ToolDefinition>& tools);

}  // namespace mirevast::agent
