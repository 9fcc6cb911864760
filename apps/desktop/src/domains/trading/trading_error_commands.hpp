#pragma once
// The command edge's half of TradingError: the German failure the front end shows for it.

#include "commands/command_error.hpp"
#include "domains/trading/trading_error.hpp"

namespace mirevast::trading {

commands::CommandError to_failure(const TradingError& error);

}  // namespace mirevast::trading
