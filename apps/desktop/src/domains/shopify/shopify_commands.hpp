#pragma once
// The Shopify domain's commands: the customer subscriptions of the device's table and of the
// cloud account with their monthly sums, and the cloud copy of the shop connection.

#include "commands/registry.hpp"

namespace mirevast::shopify {

void register_shopify_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::shopify
