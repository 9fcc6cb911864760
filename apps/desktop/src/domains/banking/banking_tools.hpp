#pragma once
// The agent's banking tools on the account's hosted bookings: a period's bookings listed (the
// first 50, oldest first, counted by the backend) and one booking given a category of the
// organisation, named as the owner writes it.

#include "tools/tool_operation.hpp"
#include "tools/tool_registry.hpp"

namespace mirevast::banking {

tools::ArmResult bank_transactions_arm(const tools::ArmInput& input);
tools::ArmResult bank_categorise_arm(const tools::ArmInput& input);

// Adds the catalogue entries and operations of these tools.
void register_banking_tools(tools::ToolRegistry& registry);

}  // namespace mirevast::banking
