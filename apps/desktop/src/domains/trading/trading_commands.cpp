#include "domains/trading/trading_commands.hpp"

#include "domains/trading/market_data_settings_commands.hpp"
#include "domains/trading/orderflow_providers.hpp"

namespace mirevast::trading {

void register_trading_commands(commands::CommandRegistry& registry) {
  registry.add({"list_orderflow_providers", commands::Kind::sync, commands::Subsystem::core, false,
                [](commands::Call&) -> commands::Outcome { return orderflow_providers_json(); }});
  register_market_data_settings_commands(registry);
}

}  // namespace mirevast::trading
