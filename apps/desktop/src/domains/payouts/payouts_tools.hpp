#pragma once
// The agent's payout tools on the account's hosted payouts: a period's payouts listed (the first
// 50, oldest first, counted by the backend), one created as a money write under the call's
// operation id, which the backend books once, and one changed after it was found by its id.

#include <string_view>

#include "tools/tool_operation.hpp"
#include "tools/tool_registry.hpp"

namespace mirevast::payouts {

tools::ArmResult payout_list_arm(const tools::ArmInput& input);
tools::ArmResult payout_create_arm(const tools::ArmInput& input);
tools::ArmResult payout_update_arm(const tools::ArmInput& input);

// The same list from the device's payouts of the account scope, counted whole.
tools::ToolOutcome list_payouts_local(runtime::AppState& state, std::string_view scope,
                                      const Json& arguments);

// Adds the catalogue entries and operations of these tools.
void register_payouts_tools(tools::ToolRegistry& registry);

}  // namespace mirevast::payouts
