#pragma once
// The tool frame's names as the agent's own: the run loop, the gateway and the executor speak
// of the catalogue entries, calls, operations and outcomes that the domains register, and
// reach the domains only through them.

#include "assistant/agent/tool_frame.hpp"
#include "tools/tool_call.hpp"
#include "tools/tool_error.hpp"
#include "tools/tool_operation.hpp"
#include "tools/tool_outcome.hpp"
#include "tools/tool_registry.hpp"
#include "tools/tool_spec.hpp"

namespace mirevast::agent {

using namespace mirevast::tools;

}  // namespace mirevast::agent
