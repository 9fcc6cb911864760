#pragma once
// The tool edge's half of PayoutsError: the failure the agent's model reads for it, worded as
// the command edge words it for the front end; the tools that read payouts use it.

#include "domains/payouts/payouts_error.hpp"
#include "tools/tool_error.hpp"

namespace mirevast::payouts {

tools::ToolError tool_error(const PayoutsError& error);

}  // namespace mirevast::payouts
