#pragma once
// The trading commands of the front end.

#include "commands/registry.hpp"

namespace mirevast::trading {

void register_trading_commands(commands::CommandRegistry& registry);

// analyze_instrument with the order-flow vendor at `databento_url` (tests reach a stand-in).
commands::Outcome analyze_instrument_with(commands::Call& call, std::string_view databento_url);

}  // namespace mirevast::trading
