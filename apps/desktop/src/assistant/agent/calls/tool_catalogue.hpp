#pragma once
// The one fixed list of the operations the agent can use, as the program's domains registered
// it: 44 entries in a fixed order, never changed at run time. The run offers them to the model
// and checks each proposed call against them; the confirmation rule takes their risk tiers; the
// executor matches on their names and announces their domains after writes.

#include <span>
#include <string_view>

#include "assistant/agent/tool_frame.hpp"

namespace mirevast::agent {

// In catalogue order.
std::span<const ToolSpec> tool_catalogue();

// The entry whose name equals the text byte for byte; none otherwise.
const ToolSpec* find_tool(std::string_view name);

// The tier of any action name: app control's own, then the fixed action names, then the
// catalogue's; a name nobody knows is "high".
RiskTier classify_action_risk(std::string_view name);

// The operations the executor offers, in no order that matters.
std::span<const Operation> agent_operations();

}  // namespace mirevast::agent
