// Pulling the relay's events as the user's sync does: each element stored or failed on its
// own and every readable one acknowledged, the numbering resumed after the highest handled
// number of the current integration, the bars and streams that result, the bias across the
// timeframes and the test alert check.

#include <gtest/gtest.h>

#include "base/rfc3339_time.hpp"
#include "support/repeated_text.hpp"
#include "tradingview_fixture.hpp"

namespace mirevast::tradingview {
namespace {

using namespace std::chrono;
using Sync = TradingViewCommandsTest;

// Expected answer of a sync as text. It is compared with the whole dump, so a quiet sync still has
// to carry "notice" with the value null.
std::string counts(int fetched, int parsed, int failed, Json notice = nullptr) {
  return Json{{"eventsFetched", fetched},
              {"eventsParsed", parsed},
              {"eventsFailed", failed},
              {"notice", std::move(notice)}}
      .dump();
}

// Expected notice when elements could not be taken over as events at all. A stored event whose
// payload failed to parse counts as failed but not here: the first test has two failures and a
// null notice.
std::string invalid_notice(int count) {
  return "Das Relay hat " + std::to_string(count) +
         " ungültige Events gesendet (ohne lesbare oder mit unplausibler Nummer); sie wurden "
         "nicht übernommen.";
}

// Four elements with readable numbers: a complete bar, a bar without "close", a payload that is a
// plain string, and the first event's id again under a new number.
TEST_F(Sync, EachEventIsStoredOrFailedAloneAndAllAreAcknowledged) {
  const std::string secret = connect()["secret"];
  relay->enqueue("int-1", 41, event_element(41, "evt-41", kFullPayload));
  relay->enqueue("int-1", 42,
                 event_element(42, "evt-42", R"({"bar":{"open":1,"high":2,"low":0}})"));
  relay->enqueue("int-1", 43, event_element(43, "evt-43", R"("x")"));
  relay->enqueue("int-1", 44, event_element(44, "evt-41", kFullPayload));  // 41 again
  // 41 parses, 42 and 43 fail. 44 repeats evt-41 and counts as neither, so parsed and failed add
  // up to 3 of the 4 fetched.
  EXPECT_EQ(sync().dump(), counts(4, 1, 2));

  const auto seen = relay->requests();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].target, "/events/int-1?since_id=0&limit=200");
  EXPECT_EQ(seen[0].header("Authorization"), "Bearer " + secret);
  EXPECT_EQ(seen[1].target, "/events/int-1/ack");
  // The failed events and the duplicate are acknowledged too; otherwise the relay would keep them
  // waiting.
  EXPECT_EQ(seen[1].body, R"({"ids":[41,42,43,44]})");
  EXPECT_EQ(relay->waiting("int-1"), 0u);
  // A failed event keeps its row with its error and raw payload, while the duplicate gets no row.
  EXPECT_EQ(live.text("SELECT group_concat(relay_seq_id || ' ' || parse_status, ', ') FROM "
                      "(SELECT * FROM tradingview_events ORDER BY relay_seq_id)"),
            "41 parsed, 42 failed, 43 failed");
  EXPECT_EQ(live.text("SELECT parse_error FROM tradingview_events WHERE relay_seq_id = 42"),
            "Kerzendaten (OHLC) fehlen oder sind unvollständig");
  EXPECT_NE(live.text("SELECT parse_error FROM tradingview_events WHERE relay_seq_id = 43"), "");
  EXPECT_EQ(live.text("SELECT raw_payload FROM tradingview_events WHERE relay_seq_id = 43"),
            R"("x")");
  EXPECT_EQ(call("get_tradingview_status"), R"("live")");

  relay->clear_log();
  EXPECT_EQ(sync().dump(), counts(0, 0, 0));
  ASSERT_EQ(relay->requests().size(), 1u);  // nothing to acknowledge
  // The highest stored row is 43, yet the pull resumes after 44: a duplicate moves the watermark
  // although it leaves no row behind.
  EXPECT_EQ(relay->requests()[0].target, "/events/int-1?since_id=44&limit=200");
}

TEST_F(Sync, ABadElementIsAcknowledgedAndNeverHoldsBackTheOthers) {
  connect();
  // Properly closed brackets, 10,000 deep. event_element splices the payload in as text, so the
  // test itself never has to parse or write this nesting.
  const std::string deep = testing::repeat("[", 10'000) + testing::repeat("]", 10'000);
  relay->enqueue("int-1", 7, event_element(7, "e7", kFullPayload, "15m"));
  relay->enqueue("int-1", 5,
                 R"({"id":5,"eventId":"e5","symbol":"ES","timeframe":"5m",)"
                 R"("firedAt":1,"payload":{}})");  // no receivedAt
  relay->enqueue("int-1", 6, event_element(6, "e6", deep));
  // The relay files this element under 8, but its own text has no "id", so the sync has no number
  // to acknowledge.
  relay->enqueue("int-1", 8, R"({"eventId":"no number"})");
  // Only 7 is stored. 5 lacks receivedAt, 6 is nested too deeply and the last has no number, which
  // makes three failures, all counted in the notice.
  EXPECT_EQ(sync().dump(), counts(4, 1, 3, invalid_notice(3)));
  // 5 and 6 left no row, but their numbers were readable and so are acknowledged. The ids are
  // expected in ascending order although 7 was queued first.
  EXPECT_EQ(relay->requests().back().body, R"({"ids":[5,6,7]})");
  EXPECT_EQ(live.text("SELECT group_concat(relay_seq_id) FROM tradingview_events"), "7");
  // The unnumbered element cannot be acknowledged and is offered again; the pull asks after 7.
  relay->clear_log();
  EXPECT_EQ(sync().dump(), counts(1, 0, 1, invalid_notice(1)));
  EXPECT_EQ(relay->requests()[0].target, "/events/int-1?since_id=7&limit=200");
}

// An element whose "id" is written as given.
std::string element_numbered(std::string_view id, std::string_view event_id) {
  std::string element = event_element(5, event_id, kFullPayload);
  // Swaps the six characters of the "id" member in the finished text. That way a number too large
  // for any integer type, or a string, can stand there, which building the element from a
  // std::uint64_t would not allow.
  const std::size_t at = element.find(R"("id":5)");
  return element.replace(at, 6, R"("id":)" + std::string(id));
}

// One absurd number taken as the watermark would make the sync ask past all real events from then
// on. Such elements are therefore refused and must not move the number asked after.
TEST_F(Sync, AnImplausibleNumberIsNeverAskedAfter) {
  connect();
  relay->enqueue("int-1", 5, event_element(5, "e5", kFullPayload));
  relay->enqueue("int-1", 9'223'372'036'854'775'807,
                 element_numbered("9223372036854775807", "e-max"));
  relay->enqueue("int-1", 1'000'000'001, element_numbered("1000000001", "e-far"));
  // The number in the text is 2^64, one more than an unsigned 64-bit integer can hold. The relay
  // itself files the element under 2000000000.
  relay->enqueue("int-1", 2'000'000'000, element_numbered("18446744073709551616", "e-2^64"));
  relay->enqueue("int-1", 2'000'000'001, element_numbered(R"("x")", "e-x"));
  relay->enqueue("int-1", 1'000'000'000, element_numbered("1000000000", "e-near"));
  // 5 and 1000000000 are stored. 1000000001, the largest signed 64-bit number, 2^64 and the string
  // "x" are refused.
  EXPECT_EQ(sync().dump(), counts(6, 2, 4, invalid_notice(4)));
  EXPECT_EQ(live.text("SELECT group_concat(relay_seq_id) FROM "
                      "(SELECT relay_seq_id FROM tradingview_events ORDER BY relay_seq_id)"),
            "5,1000000000");

  // The unreadable numbers come again; the pull asks after the highest plausible one.
  relay->clear_log();
  // The number refused in the first pull is accepted now that 1000000000 has been handled, so the
  // limit is no fixed ceiling but moves with the watermark.
  relay->enqueue("int-1", 1'000'000'001, element_numbered("1000000001", "e-next"));
  // Three elements arrive: e-next and the two whose numbers could not be read. The largest signed
  // 64-bit number was readable, so the first pull acknowledged it even though it was refused.
  EXPECT_EQ(sync().dump(), counts(3, 1, 2, invalid_notice(2)));
  EXPECT_EQ(relay->requests()[0].target, "/events/int-1?since_id=1000000000&limit=200");
}

// Each integration counts from 1 here. Carrying the old watermark of 1 over to int-2 would ask for
// events after 1 and miss the first alert of the new integration.
TEST_F(Sync, TheWatermarkFollowsTheCurrentIntegrationAfterAReconnect) {
  relay->number_per_integration(true);
  connect();
  ASSERT_TRUE(relay->post_alert("int-1", std::string(kFullPayload)));
  ASSERT_EQ(sync().dump(), counts(1, 1, 0));

  ASSERT_EQ(answer("connect_tradingview")["integrationId"], "int-2");
  ASSERT_EQ(relay->post_alert("int-2", std::string(kFullPayload)), 1u);  // numbered from 1 again
  relay->clear_log();
  // Number 1 is already stored from int-1, but the event of int-2 with the same number still
  // counts as new.
  EXPECT_EQ(sync().dump(), counts(1, 1, 0));
  EXPECT_EQ(relay->requests()[0].target, "/events/int-2?since_id=0&limit=200");
}

TEST_F(Sync, ARefusedPullMarksTheConnection) {
  EXPECT_EQ(call("sync_tradingview_events"), message("Keine TradingView-Verbindung eingerichtet."));
  connect();
  relay->set_fault("/events/", {.kind = Fault::Kind::status, .status = 401, .body = "nope"});
  EXPECT_EQ(call("sync_tradingview_events"),
            message("Relay-Fehler (401): Events konnten nicht abgerufen werden: nope"));
  // A refused pull is remembered: the status turns to "error", and the connection keeps a short
  // code instead of the message with the relay's answer in it.
  EXPECT_EQ(call("get_tradingview_status"), R"("error")");
  EXPECT_EQ(answer("get_tradingview_connection")["lastError"], "relay_unreachable");

  relay->clear_faults();
  relay->set_fault("/events/int-1/ack", {.kind = Fault::Kind::status, .status = 500});
  relay->enqueue("int-1", 3, event_element(3, "e3", kFullPayload));
  EXPECT_EQ(sync().dump(), counts(1, 1, 0));  // the failed acknowledgement only logs
  relay->clear_log();
  EXPECT_EQ(sync().dump(), counts(0, 0, 0));  // the stored number counts without the ack
  // Event 3 was never acknowledged, but asking after 3 keeps it from being fetched a second time.
  EXPECT_EQ(relay->requests()[0].target, "/events/int-1?since_id=3&limit=200");
}

TEST_F(Sync, BarsCarryTheirFiguresAndStreamsTheirState) {
  connect();
  // Timeframes are matched by case: "5M" is refused, and the list at the end of the test shows no
  // stream for it.
  EXPECT_EQ(call("add_tradingview_stream", {{"symbol", "ES"}, {"timeframe", "5M"}}),
            message("Ungültiger Zeitrahmen (erlaubt: 5m, 15m, 30m, 1h)."));
  ASSERT_EQ(answer("add_tradingview_stream", {{"symbol", "ES"}, {"timeframe", "5m"}})["status"],
            "waiting_for_data");
  ASSERT_EQ(answer("add_tradingview_stream", {{"symbol", "NQ"}, {"timeframe", "1h"}})["status"],
            "waiting_for_data");
  relay->enqueue("int-1", 1, event_element(1, "e1", kFullPayload));
  // Only the four prices, no volume and no footprint. The timestamp is 300,000 ms after that of
  // e1, which is the next 5m candle at 14:35.
  relay->enqueue("int-1", 2,
                 event_element(2, "e2",
                               R"({"timestamp":1709303700000,"bar":{"open":1,)"
                               R"("high":2,"low":0,"close":1}})"));
  ASSERT_EQ(sync().dump(), counts(2, 2, 0));

  const Json bars =
      answer("list_footprint_bars", {{"symbol", "ES"}, {"timeframe", "5m"}, {"limit", 10}});
  ASSERT_EQ(bars.size(), 2u);
  // Bars come oldest first, so the 14:30 candle is at index 0.
  const Json& full = bars[0];
  EXPECT_EQ(full["barTimestamp"], "2024-03-01T14:30:00+00:00");
  EXPECT_EQ(full["tickerId"], "CME_MINI:ES1!");
  // Buy 600 and sell 400 give a total of 1000 and a delta of 200, which is 20 percent of the
  // total; the sides are 60 and 40 percent.
  EXPECT_EQ(full["totalVolume"], 1000.0);
  EXPECT_EQ(full["delta"], 200.0);
  EXPECT_EQ(full["deltaPercent"], 20.0);
  EXPECT_EQ(full["buyPercent"], 60.0);
  EXPECT_EQ(full["sellPercent"], 40.0);
  EXPECT_EQ(full["poc"], nullptr);
  EXPECT_EQ(full["dataQuality"], "partial");
  EXPECT_EQ(full["footprintSource"], "estimated_intrabar");
  const Json& bare = bars[1];
  EXPECT_EQ(bare["barTimestamp"], "2024-03-01T14:35:00+00:00");
  // Figures that were not sent stay null, so a bar without volume data cannot be mistaken for one
  // with zero volume.
  for (const char* key : {"volume", "buyVolume", "totalVolume", "delta", "deltaPercent"}) {
    EXPECT_EQ(bare[key], nullptr) << key;
  }
  EXPECT_EQ(bare["dataQuality"], "unavailable");
  // Without volumes the pressure score is the neutral 50, not null.
  EXPECT_EQ(bare["longPressureScore"], 50.0);

  EXPECT_EQ(
      answer("list_footprint_bars", {{"symbol", "ES"}, {"timeframe", "5m"}, {"limit", 1}}).size(),
      1u);
  const Json snapshot = answer("get_footprint_snapshot", {{"symbol", "ES"}, {"timeframe", "5m"}});
  EXPECT_EQ(snapshot["bar"]["barTimestamp"], "2024-03-01T14:35:00+00:00");
  EXPECT_EQ(snapshot["effectiveDataQuality"], "unavailable");  // old, but unavailable stays
  // A symbol without bars answers null and is not an error.
  EXPECT_EQ(call("get_footprint_snapshot", {{"symbol", "CL"}, {"timeframe", "5m"}}), "null");

  const Json streams = answer("list_tradingview_streams");
  ASSERT_EQ(streams.size(), 2u);
  EXPECT_EQ(streams[0]["symbol"], "ES");
  // ES has received bars and is live. NQ was added in the same way but got no event, so it keeps
  // waiting.
  EXPECT_EQ(streams[0]["status"], "live");
  EXPECT_EQ(streams[1]["symbol"], "NQ");
  EXPECT_EQ(streams[1]["status"], "waiting_for_data");
}

// Writes bars straight into the table, because the bias depends on their age and events with a
// fixed timestamp could not be fresh. connect() must come first: without a connection row the
// subselect for connection_id yields NULL.
class Bias : public TradingViewCommandsTest {
 protected:
  void bar(std::string_view timeframe, seconds age, double long_pct) {
    const auto at = floor<seconds>(system_clock::now()) - age;
    live.exec(
        "INSERT INTO footprint_bars (connection_id, symbol, timeframe, bar_timestamp, "
        "open, high, low, close, long_pressure_score, short_pressure_score, data_quality) "
        "VALUES ((SELECT id FROM tradingview_connections), 'ES', '" +
        std::string(timeframe) + "', '" + base::format_utc(at) + "', 1, 2, 0, 1, " +
        std::to_string(long_pct) + ", " + std::to_string(100 - long_pct) + ", 'available')");
  }
  std::string bias() { return call("get_multi_timeframe_bias", {{"symbol", "ES"}}); }
};

// 5m and 15m form the short-term side, 30m and 1h the structural one. 80 and 40 lie on opposite
// sides of 50, hence "divergent".
TEST_F(Bias, FreshBarsOfEachTimeframeAreCombined) {
  connect();
  EXPECT_EQ(bias(), "null");
  // Three 5m bars span 15 minutes, so a bar of 20 minutes is stale and counts as if there were
  // none.
  bar("5m", 20min, 90);
  EXPECT_EQ(bias(), "null");  // older than three 5m bars
  bar("5m", 60s, 80);
  bar("15m", 60s, 80);
  bar("30m", 60s, 40);
  bar("1h", 60s, 40);
  EXPECT_EQ(bias(),
            R"({"bias":"divergent","short_term_long_pct":80.0,"structural_long_pct":40.0})");
  live.exec("DELETE FROM footprint_bars WHERE timeframe IN ('5m', '15m')");
  // With only the 40 percent long bars left the bias is short, and its strength is given for that
  // side: 100 - 40 = 60.
  EXPECT_EQ(bias(), R"({"bias":"short","strength_pct":60.0})");
  // Another account's symbol in the same table is never read.
  live.exec("UPDATE tradingview_connections SET scope = 'cloud:org-b'");
  EXPECT_EQ(bias(), "null");
}

TEST_F(Sync, TheTestAlertCountsOnlyANewBarOrANewEvent) {
  connect();
  EXPECT_EQ(call("verify_tradingview_test_event", {{"symbol", "ES"}, {"timeframe", "5M"}}),
            message("Ungültiger Zeitrahmen (erlaubt: 5m, 15m, 30m, 1h)."));
  const Json args{{"symbol", "ES"}, {"timeframe", "5m"}};
  EXPECT_EQ(call("verify_tradingview_test_event", args),
            R"({"received":false,"symbol":"ES","timeframe":"5m","barTimestamp":null,)"
            R"j("latencyMs":null,"dataSource":"TradingView Footprint (kein Event empfangen)",)j"
            R"("longPressurePct":null,"shortPressurePct":null,"dataQuality":null})");
  // No sync() follows, so the command has to pull from the relay itself to find this event.
  relay->enqueue("int-1", 1, event_element(1, "e1", kFullPayload));
  const Json first = answer("verify_tradingview_test_event", args);
  EXPECT_EQ(first["received"], true);
  EXPECT_EQ(first["barTimestamp"], "2024-03-01T14:30:00+00:00");
  EXPECT_EQ(first["dataSource"], "TradingView Footprint — ESTIMATED (Intrabar-Näherung)");
  EXPECT_EQ(first["dataQuality"], "partial");
  // The latency depends on the clock, so only its sign can be checked.
  EXPECT_GE(first["latencyMs"].get<std::int64_t>(), 0);

  // The same candle alerted again: the bar is updated in place by a new event.
  relay->enqueue("int-1", 2, event_element(2, "e2", kFullPayload));
  EXPECT_EQ(answer("verify_tradingview_test_event", args)["received"], true);
  // The bar is still stored, but nothing has arrived since the previous call, so it no longer
  // counts as received.
  EXPECT_EQ(answer("verify_tradingview_test_event", args)["received"], false);
}

}  // namespace
}  // namespace mirevast::tradingview
