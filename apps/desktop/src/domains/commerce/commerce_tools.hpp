#pragma once
// The agent's revenue summary: the monthly recurring revenue of the active customer
// subscriptions and the confirmed payouts received in a period, each summed per currency, from
// the account's hosted records (the tool) or from the device's (the local read). Both lists are
// read whole, so that neither figure is a part of what is stored; a sum that leaves the 64-bit
// range is refused rather than shown.

#include <string_view>

#include "tools/tool_operation.hpp"

namespace mirevast::agent {

std::expected<ToolOutcome, std::string> revenue_summary_arm(const ArmInput& input);

// The same figures from the device's tables of the account scope.
ToolOutcome read_revenue_summary_local(runtime::AppState& state, std::string_view scope,
                                       const Json& arguments);

}  // namespace mirevast::agent
