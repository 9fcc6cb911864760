// The trading classifiers: the instrument a message names, whether it asks for market analysis,
// and the buy or sell imperatives in a model's answer.

#include "domains/routing/market_request.hpp"

#include <gtest/gtest.h>

namespace mirevast::routing {
namespace {

TEST(MarketRequest, NamesTheInstrumentOfTheFirstMatchingRow) {
  // The order of the table's rows decides, not the order in the text: "EURJPY oder EURUSD?" gives
  // EURUSD. Gold needs more than its name, so "Gold" gives nothing and "Gold kaufen?" gives
  // XAUUSD, while "Goldmünze" isn't gold even beside "kaufen". A message can also be a market
  // request without an instrument, as "Wechselkurs" shows.
  const struct {
    const char* text;
    const char* symbol;  // nullptr: none
    bool market_request;
  } cases[] = {
      {"Wie steht der Euro Dollar?", "EURUSD", true},
      {"EUR/JPY Chart bitte", "EURJPY", true},
      {"EURJPY oder EURUSD?", "EURUSD", true},
      {"Gold", nullptr, false},
      {"Gold kaufen?", "XAUUSD", true},
      {"Wie steht Gold?", "XAUUSD", true},
      {"Wie sieht GOLD, aus?", "XAUUSD", true},
      {"Goldpreis heute", "XAUUSD", true},
      {"Was ist die Goldene Regel beim Traden?", nullptr, false},
      {"Eine Goldmünze kaufen", nullptr, false},
      {"DXY steigt", "DXY", true},
      {"Bitcoin", "BTCUSD", true},
      {"Wie ist der Wechselkurs?", nullptr, true},
      {"MARKET ANALYSIS please", nullptr, true},
      {"Schreib eine Rechnung", nullptr, false},
  };
  for (const auto& c : cases) {
    const auto symbol = detect_market_instrument(c.text);
    if (c.symbol == nullptr) {
      // The streamed *symbol is evaluated only when the expectation fails, which is exactly when
      // there is a value to print.
      EXPECT_FALSE(symbol.has_value()) << c.text << " gave " << *symbol;
    } else {
      EXPECT_EQ(symbol, std::optional<std::string_view>(c.symbol)) << c.text;
    }
    EXPECT_EQ(is_market_request(c.text), c.market_request) << c.text;
  }
}

TEST(MarketRequest, ListsEveryDirectiveOnceInTableOrderOrNone) {
  using List = std::vector<std::string_view>;
  // Overlapping phrases are all reported. "jetzt kaufen" starts later in the text than "solltest
  // jetzt kaufen" yet is listed first, because the list follows the table.
  EXPECT_EQ(find_trade_directives("Du solltest jetzt kaufen."),
            (List{"jetzt kaufen", "solltest jetzt kaufen"}));
  EXPECT_EQ(find_trade_directives("GO LONG now, go long! Perfect entry."),
            (List{"go long", "perfect entry"}));
  EXPECT_EQ(find_trade_directives("Ich würde jetzt reingehen"),
            (List{"ich würde jetzt reingehen"}));
  // Matching ignores case and gives the table's lower-case spelling, so two differently written
  // hits make one entry.
  EXPECT_EQ(find_trade_directives("KAUFE JETZT! Kaufe jetzt!"), (List{"kaufe jetzt"}));
  EXPECT_EQ(find_trade_directives("Ich würde long gehen, sonst Go Short."),
            (List{"ich würde long gehen", "go short"}));
  // No directive is an empty optional, not an empty list. The last text but one names an entry
  // only to advise against it, and isn't taken for a directive.
  EXPECT_FALSE(find_trade_directives("Der Kurs ist gestiegen.").has_value());
  EXPECT_FALSE(find_trade_directives("Bullishes Szenario: 62 %, kein Einstieg empfohlen."));
  EXPECT_FALSE(find_trade_directives(""));
}

}  // namespace
}  // namespace mirevast::routing
