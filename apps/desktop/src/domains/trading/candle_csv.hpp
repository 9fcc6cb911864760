#pragma once
// The candle file reader: comma-separated text with a header row naming the time stamp, open,
// high, low, close and optional volume columns in any order and letter case. Strict per file:
// every data row becomes a candle, or the first problem is reported in German and nothing is
// returned. Time stamps are brought to one form, "YYYY-MM-DDTHH:MM:SSZ", so that their text
// order is their time order; non-finite numbers are refused like any other bad number. The
// records and cells come from the shared reader (base/csv_records.hpp), empty lines skipped; an
// unclosed quote is reported with its row rather than swallowing the rows after it.

#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::trading {

struct CsvCandle {
  std::string occurred_at;
  double open = 0;
  double high = 0;
  double low = 0;
  double close = 0;
  std::optional<double> volume;

  bool operator==(const CsvCandle&) const = default;
};

// The candles in file order, or the German message of the first problem.
std::expected<std::vector<CsvCandle>, std::string> read_candle_csv(std::string_view text);

// The first header cell (from the left) whose trimmed, lower-cased text is one of `names`.
std::optional<std::size_t> find_csv_column(std::span<const std::string> header,
                                           std::span<const std::string_view> names);

// A finite decimal number; a comma counts as the decimal point.
std::optional<double> parse_csv_number(std::string_view cell);

// "DD.MM.YYYY HH:MM[:SS]" or "YYYY-MM-DD HH:MM[:SS]" as "YYYY-MM-DDTHH:MM:SSZ"; that form
// itself passes unchanged. None for any other text or an impossible date or time.
std::optional<std::string> normalise_candle_time(std::string_view text);

}  // namespace mirevast::trading
