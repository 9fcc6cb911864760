#pragma once
// The agent's shop tools: the state of the account's shop connection, read on this device, and
// the connected store's customers, fetched whole from the store, filtered and paged here.

#include "tools/tool_operation.hpp"

namespace mirevast::agent {

std::expected<ToolOutcome, std::string> shop_status_arm(const ArmInput& input);
std::expected<ToolOutcome, std::string> shop_customers_arm(const ArmInput& input);

}  // namespace mirevast::agent
