#pragma once
// The TradingView bridge's commands of the front end.

#include "commands/registry.hpp"

namespace mirevast::tradingview {

void register_tradingview_commands(commands::CommandRegistry& registry);

}  // namespace mirevast::tradingview
