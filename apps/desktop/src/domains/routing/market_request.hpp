#pragma once
// Keyword classifiers about trading: which instrument a message is about, whether it asks for
// market analysis at all, and which buy or sell imperatives a model answer contains. All three
// lower-case their text (full Unicode mapping) and test fixed, ordered lists as substrings.

#include <optional>
#include <string_view>
#include <vector>

namespace mirevast::routing {

// "EURUSD", "EURJPY", "USDJPY", "XAUUSD", "DXY" or "BTCUSD"; the first row of the table with a
// matching alias wins. "gold" counts only as a whole word next to a market word.
std::optional<std::string_view> detect_market_instrument(std::string_view text);

// An instrument, or one of the market phrases ("wechselkurs", "marktanalyse", …).
bool is_market_request(std::string_view text);

// The directives the text contains, in table order, each once; none rather than an empty list.
std::optional<std::vector<std::string_view>> find_trade_directives(std::string_view text);

}  // namespace mirevast::routing
