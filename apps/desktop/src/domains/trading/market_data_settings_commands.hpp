#pragma once
// Where the instrument analysis takes its market data from: the mode, the order-flow provider
// and that provider's key. The key goes only to the credential store; the read command says
// whether one is stored.

#include "commands/registry.hpp"

namespace mirevast::trading {

void register_market_data_settings_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::trading
