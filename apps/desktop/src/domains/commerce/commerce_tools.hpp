#pragma once
// The agent's revenue summary: the monthly recurring revenue of the active customer
// subscriptions and the confirmed payouts received in a period, each summed per currency, from
// the account's hosted records (the tool) or from the device's (the local read). Both lists are
// read whole, so that neither figure is a part of what is stored; a sum that leaves the 64-bit
// range is refused rather than shown.

#include <string_view>

#include "tools/tool_operation.hpp"
#include "tools/tool_registry.hpp"

namespace mirevast::commerce {

tools::ArmResult revenue_summary_arm(const tools::ArmInput& input);

// The same figures from the device's tables of the account scope.
tools::ToolOutcome read_revenue_summary_local(runtime::AppState& state, std::string_view scope,
                                              const Json& arguments);

// Adds the catalogue entries and operations of these tools.
void register_commerce_tools(tools::ToolRegistry& registry);

}  // namespace mirevast::commerce
