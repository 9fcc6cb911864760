#pragma once
// The agent's shop tools: the state of the account's shop connection, read on this device, and
// the connected store's customers, fetched whole from the store, filtered and paged here.

#include "tools/tool_operation.hpp"
#include "tools/tool_registry.hpp"

namespace mirevast::shopify {

tools::ArmResult shop_status_arm(const tools::ArmInput& input);
tools::ArmResult shop_customers_arm(const tools::ArmInput& input);

// Adds the catalogue entries and operations of these tools.
void register_shopify_tools(tools::ToolRegistry& registry);

}  // namespace mirevast::shopify
