#pragma once
// The agent's trading tool: one instrument analysed from the account's cloud candles (1h unless
// a timeframe is given), the figures as evidence and never a buy or sell instruction.

#include "tools/tool_operation.hpp"
#include "tools/tool_registry.hpp"

namespace mirevast::trading {

tools::ArmResult instrument_analysis_arm(const tools::ArmInput& input);

// Adds the catalogue entries and operations of these tools.
void register_trading_tools(tools::ToolRegistry& registry);

}  // namespace mirevast::trading
