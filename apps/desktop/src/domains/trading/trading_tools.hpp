#pragma once
// The agent's trading tool: one instrument analysed from the account's cloud candles (1h unless
// a timeframe is given), the figures as evidence and never a buy or sell instruction.

#include "tools/tool_operation.hpp"

namespace mirevast::agent {

std::expected<ToolOutcome, std::string> instrument_analysis_arm(const ArmInput& input);

}  // namespace mirevast::agent
