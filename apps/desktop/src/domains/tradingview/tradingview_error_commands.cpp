/*
 * Tries the shared linked-account failure first and falls back to user_text, which is empty for
 * kinds that wrap an underlying error.
 */
#include "domains/tradingview/tradingview_error_commands.hpp"

#include "commands/to_failure.hpp"
#include "domains/settings/linked_account_error_commands.hpp"

namespace mirevast::tradingview {

commands::CommandError to_failure(const TradingViewError& error) {
  if (auto shared = settings::linked_account_failure(error)) {
    return *std::move(shared);
  }
  return commands::command_error(user_text(error));
}

}  // namespace mirevast::tradingview
