#pragma once
// The trading commands of the front end.

#include "commands/registry.hpp"

namespace mirevast::trading {

void register_trading_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::trading
