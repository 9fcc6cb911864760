// The vendor's order flow against a loopback stand-in: the request as the vendor reads it, the
// trades summed by the side that initiated them ("B" a buyer, "A" a seller), the statuses that
// end a fetch or are tried again after 400 and 800 ms, and what is refused before anything is
// sent.

#include "domains/trading/databento_orderflow.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "support/databento_double.hpp"

namespace mirevast::trading {
namespace {

using testing::DatabentoDouble;
using namespace std::chrono_literals;

std::expected<OrderflowSummary, OrderflowError> fetch(const DatabentoDouble& vendor,
                                                      std::string_view instrument,
                                                      std::string_view key = "db-KEY") {
  DatabentoClient client(platform::SecretText(key), vendor.base_url() + "//");
  return client.fetch(instrument);
}

// Searches for "&name=", so it cannot find the first parameter, and the name must be present. For
// "end" the value starts at + 5: three letters plus the two signs. With no further "&", substr
// stops at the end of the text.
std::string query_value(const std::string& target, const std::string& name) {
  const std::size_t at = target.find("&" + name + "=");
  const std::size_t from = at + name.size() + 2;
  return target.substr(from, target.find('&', from) - from);
}

// "2024-06-15T10%3A30%3A00.5%2B00%3A00" as a time.
std::chrono::sys_time<std::chrono::nanoseconds> query_time(std::string text) {
  // Turns each "%3A" style triple into its one character, so the fixed positions used below fit
  // the text.
  for (std::size_t at = text.find('%'); at != std::string::npos; at = text.find('%')) {
    text.replace(at, 3, 1, static_cast<char>(std::stoi(text.substr(at + 1, 2), nullptr, 16)));
  }
  const std::chrono::year_month_day date{std::chrono::year(std::stoi(text.substr(0, 4))),
                                         std::chrono::month(std::stoul(text.substr(5, 2))),
                                         std::chrono::day(std::stoul(text.substr(8, 2)))};
  EXPECT_TRUE(text.ends_with("+00:00")) << text;
  // The date and time take 19 characters and the offset the last 6; what lies between is the
  // fraction, dot included. "2024-06-15T10:30:00.5+00:00" has 27 characters, which leaves the two
  // of ".5".
  const std::string fraction = text.substr(19, text.size() - 19 - 6);
  std::chrono::nanoseconds nanos{0};
  if (!fraction.empty()) {
    // Padding with zeros on the right and keeping nine digits gives nanoseconds: "5" becomes
    // 500000000.
    nanos = std::chrono::nanoseconds(std::stoll((fraction.substr(1) + "000000000").substr(0, 9)));
  }
  return std::chrono::sys_days(date) + std::chrono::hours(std::stoi(text.substr(11, 2))) +
         std::chrono::minutes(std::stoi(text.substr(14, 2))) +
         std::chrono::seconds(std::stoi(text.substr(17, 2))) + nanos;
}

TEST(DatabentoOrderflow, TheRequestAndTheSidesAreTheVendors) {
  // Only the first two lines count. The second shows that the time may sit inside "hd", the side
  // may be lower case and outer blanks are ignored. Side "N", the size given as text and the line
  // that is not JSON are passed over without failing the fetch.
  const DatabentoDouble vendor(
      "db-KEY", {{200,
                  "{\"ts_event\":\"{now}\",\"size\":30,\"side\":\"B\"}\r\n"
                  "  {\"hd\":{\"ts_event\":\"{now}\"},\"size\":10,\"side\":\"a\"}  \n"
                  "{\"ts_event\":\"{now}\",\"size\":99,\"side\":\"N\"}\n"
                  "{\"size\":\"5\",\"side\":\"B\"}\nnot json\n\n"}});
  const auto summary = fetch(vendor, "es-f");
  ASSERT_TRUE(summary) << summary.error().text;
  // The summary keeps the name as the caller wrote it, while the request below uses the symbol
  // ES.c.0.
  EXPECT_EQ(summary->instrument, "es-f");
  EXPECT_EQ(summary->buy_volume, 30);
  EXPECT_EQ(summary->sell_volume, 10);
  EXPECT_EQ(summary->delta, 20);
  EXPECT_EQ(summary->cumulative_delta, 20);
  // (30 - 10) / 40 is 50 percent, and the shares are 30 / 40 and 10 / 40. The 99 of side "N" is
  // not part of the total.
  EXPECT_EQ(summary->imbalance_pct, 50);
  EXPECT_EQ(summary->aggressor_buy_pct, 75);
  EXPECT_EQ(summary->aggressor_sell_pct, 25);
  EXPECT_EQ(summary->source, "databento");

  const auto seen = vendor.requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].authorization, "Basic ZGItS0VZOg==");
  const std::string& target = seen[0].target;
  EXPECT_TRUE(
      target.starts_with("/v0/timeseries.get_range?dataset=GLBX.MDP3&symbols=ES.c.0&"
                         "schema=trades&stype_in=continuous&encoding=json&start="))
      << target;
  // The window is exactly 15 minutes. Equality down to the nanosecond holds only if both ends come
  // from one reading of the clock.
  EXPECT_EQ(query_time(query_value(target, "end")) - query_time(query_value(target, "start")),
            900s);
}

TEST(DatabentoOrderflow, SymbolsComeFromTheTableAndOthersAreNeverAsked) {
  EXPECT_EQ(databento_symbol("es"), "ES.c.0");
  // Outer blanks, case and the ending "_F" or "-F" do not matter, but the name must be in the
  // table: "ES1!" is not cut down to ES.
  EXPECT_EQ(databento_symbol(" nq_f "), "NQ.c.0");
  EXPECT_EQ(databento_symbol("SILVER-F"), "SI.c.0");
  EXPECT_EQ(databento_symbol("ES1!"), std::nullopt);
  EXPECT_EQ(databento_symbol("XAUUSD"), std::nullopt);

  const DatabentoDouble vendor("db-KEY");
  EXPECT_EQ(fetch(vendor, "EUR/USD").error(),
            (OrderflowError{OrderflowError::Kind::not_available,
                            "EUR/USD: echter Orderflow existiert nur für börsengehandelte "
                            "Instrumente (Futures), nicht für Spot-FX"}));
  // A key made only of blanks counts as no key.
  EXPECT_EQ(fetch(vendor, "ES", "   ").error().text, "Kein Orderflow-API-Schlüssel hinterlegt.");
  EXPECT_TRUE(vendor.requests().empty());
}

TEST(DatabentoOrderflow, RateLimitsAreTriedThreeTimesWithGrowingWaits) {
  const DatabentoDouble vendor("db-KEY", {{429, "slow down"}});
  EXPECT_EQ(fetch(vendor, "ES").error().text,
            "Orderflow-Anbieter drosselt gerade (Rate-Limit). Bitte kurz warten.");
  const auto seen = vendor.requests();
  ASSERT_EQ(seen.size(), 3u);
  // Only lower bounds are checked, since a busy machine can make the waits longer but never
  // shorter.
  EXPECT_GE(seen[1].at - seen[0].at, 400ms);
  EXPECT_GE(seen[2].at - seen[1].at, 800ms);

  // A 503 is tried again like a 429, and the success that follows hides it. One sale of 2 gives 0
  // - 2.
  const DatabentoDouble recovers(
      "db-KEY", {{503, ""}, {200, "{\"ts_event\":\"{now}\",\"size\":2,\"side\":\"A\"}"}});
  const auto summary = fetch(recovers, "ES");
  ASSERT_TRUE(summary) << summary.error().text;
  EXPECT_EQ(summary->delta, -2);
}

TEST(DatabentoOrderflow, AnswersThatEndTheFetch) {
  const std::string old_trade =
      "{\"ts_event\":\"1718447400000000000\",\"size\":1,\"side\":\"B\"}";  // 2024-06-15 10:30
  // An empty answer means no trades and is not_available, while text without one readable trade is
  // a provider error. The 300 x are cut to 200, and the 302 is reported instead of followed.
  const struct {
    std::vector<DatabentoDouble::Answer> script;
    OrderflowError expected;
  } cases[] = {
      {{{403, ""}},
       {OrderflowError::Kind::provider,
        "Der Orderflow-Zugang deckt dieses Instrument oder diesen Datensatz nicht ab."}},
      {{{404, ""}},
       {OrderflowError::Kind::not_available,
        "Der Orderflow-Anbieter kennt dieses Instrument nicht."}},
      {{{422, std::string(300, 'x')}},
       {OrderflowError::Kind::provider,
        "Anfrage vom Orderflow-Anbieter abgelehnt: " + std::string(200, 'x')}},
      {{{302, "moved"}}, {OrderflowError::Kind::provider, "Unerwartete Antwort (302): moved"}},
      {{{200, ""}},
       {OrderflowError::Kind::not_available,
        "ES: keine klassifizierten Trades im abgefragten Zeitfenster"}},
      {{{200, "[1]\n{\"size\":true}"}},
       {OrderflowError::Kind::provider,
        "Antwort des Orderflow-Anbieters konnte nicht gelesen werden"}},
      {{{200, "{\"size\":1,\"side\":\"B\",\"ts_event\":\"12x\"}"}},
       {OrderflowError::Kind::provider, "Trades ohne verwertbaren Zeitstempel"}},
      {{{200, old_trade}},
       {OrderflowError::Kind::provider,
        "Orderflow-Daten sind zu alt (letzter Trade: 2024-06-15 10:30:00 UTC)"}},
  };
  for (const auto& c : cases) {
    const DatabentoDouble vendor("db-KEY", c.script);
    EXPECT_EQ(fetch(vendor, "ES").error(), c.expected) << c.expected.text;
    // One request per case shows that none of these answers is tried again.
    EXPECT_EQ(vendor.requests().size(), 1u) << c.expected.text;
  }
  const DatabentoDouble vendor("other");
  EXPECT_EQ(fetch(vendor, "ES").error().text,
            "Orderflow-API-Schlüssel wurde abgelehnt. Bitte in den Einstellungen prüfen.");
}

}  // namespace
}  // namespace mirevast::trading
