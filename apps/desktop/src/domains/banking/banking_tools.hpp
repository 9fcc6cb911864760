#pragma once
// The agent's banking tools on the account's hosted bookings: a period's bookings listed (the
// first 50, oldest first, counted by the backend) and one booking given a category of the
// organisation, named as the owner writes it.

#include "tools/tool_operation.hpp"

namespace mirevast::agent {

std::expected<ToolOutcome, std::string> bank_transactions_arm(const ArmInput& input);
std::expected<ToolOutcome, std::string> bank_categorise_arm(const ArmInput& input);

}  // namespace mirevast::agent
