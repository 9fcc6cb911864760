#pragma once
// The agent's payout tools on the account's hosted payouts: a period's payouts listed (the first
// 50, oldest first, counted by the backend), one created as a money write under the call's
// operation id, which the backend books once, and one changed after it was found by its id.

#include <string_view>

#include "tools/tool_operation.hpp"

namespace mirevast::agent {

std::expected<ToolOutcome, std::string> payout_list_arm(const ArmInput& input);
std::expected<ToolOutcome, std::string> payout_create_arm(const ArmInput& input);
std::expected<ToolOutcome, std::string> payout_update_arm(const ArmInput& input);

// The same list from the device's payouts of the account scope, counted whole.
ToolOutcome list_payouts_local(runtime::AppState& state, std::string_view scope,
                               const Json& arguments);

}  // namespace mirevast::agent
