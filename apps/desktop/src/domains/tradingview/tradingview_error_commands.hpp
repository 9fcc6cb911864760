#pragma once
// The command edge's half of TradingViewError: the failure the front end shows for it. Domain
// code never builds one; the commands that meet the error include this.

#include "commands/command_error.hpp"
#include "domains/tradingview/tradingview_error.hpp"

namespace mirevast::tradingview {

// The user's German text, never with a code; a failure underneath is logged and given its
// shared text.
commands::CommandError to_failure(const TradingViewError& error);

}  // namespace mirevast::tradingview
