#pragma once
// The payout commands of the front end, local and in the cloud: lists, writes, the period
// comparison and a payout proposed from a sentence.

#include "commands/registry.hpp"

namespace mirevast::payouts {

void register_payouts_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::payouts
