#pragma once
// The one error of the trading domain: an argument the user must fix, candles that are missing
// or unusable, a candle file that cannot be read.

#include <string>

namespace mirevast::trading {

struct TradingError {
  enum class Kind {
    invalid_mode,       // a market data mode other than "estimated" or "real"
    invalid_timeframe,  // not one of "5m", "15m", "30m", "1h"
    no_candles,         // nothing stored for the instrument and timeframe
    no_usable_range,    // every stored candle has high equal to low
    file_unreadable,    // detail: the reason
    csv_refused,        // detail: the reader's German message
    empty_file,         // a header without data rows
    cloud,              // detail: the hosted backend's failure, in German
  };
  Kind kind;
  std::string detail;

  bool operator==(const TradingError&) const = default;
};

std::string describe(const TradingError& error);

}  // namespace mirevast::trading
