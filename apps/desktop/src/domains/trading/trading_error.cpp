/*
 * Gives each trading error an English description, adding the detail where the kind alone does not
 * say what went wrong; the German texts come from to_failure.
 */
#include "domains/trading/trading_error.hpp"

namespace mirevast::trading {

std::string describe(const TradingError& error) {
  switch (error.kind) {
    case TradingError::Kind::invalid_mode:
      return "invalid market data mode";
    case TradingError::Kind::invalid_timeframe:
      return "invalid timeframe";
    case TradingError::Kind::no_candles:
      return "no candles stored for the instrument and timeframe";
    case TradingError::Kind::no_usable_range:
      return "no stored candle has a price range";
    case TradingError::Kind::file_unreadable:
      return "candle file unreadable: " + error.detail;
    case TradingError::Kind::csv_refused:
      return "candle file refused: " + error.detail;
    case TradingError::Kind::empty_file:
      return "candle file without candles";
    case TradingError::Kind::cloud:
      return "hosted backend failed: " + error.detail;
  }
  // Reached when kind holds a value outside the enumerators; without it the function could end
  // without returning a string.
  return error.detail;
}

}  // namespace mirevast::trading
