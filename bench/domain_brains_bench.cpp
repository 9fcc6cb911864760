// The domain brains of a chat turn at scale. Signed out, in an encrypted database holding
// 10,000 rows of the account in each table the five brains read (payouts and bank
// transactions over two years, leads, goals of a month each over 27 years, footprint bars of
// EURUSD over the four timeframes, analyses of EURUSD): one message that concerns all five,
// median and 99th percentile of the whole gathering in milliseconds (wall and processor time),
// each brain's median alone, and the bytes of the business block the prompt receives. Then a
// message that concerns none, which must cost no query.
//   build/bench/domain_brains_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "assistant/chat/business_context.hpp"
#include "base/rfc3339_time.hpp"
#include "domains/brain/domain_brains.hpp"
#include "domains/brain/domain_brains_business.hpp"
#include "domains/brain/domain_brains_trading.hpp"
#include "figures.hpp"
#include "seeded_database.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

// Row count of every bulk insert below, and the upper bound of the number series they select from.
// Changing it also shifts the seeded dates, because goals and bars are placed by row number.
constexpr int kRows = 10'000;
// With 200 samples the 99th percentile is the value at index 198 of the sorted list, the second
// largest, so a single outlier doesn't set it.
constexpr int kSamples = 200;
// The wording matters: the benchmark stops with an error unless this message brings back facts
// from all five brains.
constexpr std::string_view kEveryDomain =
    "Wie stehen Payouts, Cashflow, Leads, meine Ziele und EUR/USD?";

// A fixed clock keeps the seeded rows at the same distance from "now" on every run. The text must
// parse, since the result is dereferenced unchecked.
const brain::BrainNow kNoon = *base::parse_rfc3339("2025-01-15T12:00:00Z");

// Opens a statement with a series i = 1 to kRows. A WITH clause holds for one statement only, so
// each bulk insert needs its own copy in front.
std::string numbers() {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(kRows) + ") ";
}

// Builds one script of several statements. The single rows with id 1 (bank import, connection,
// market request) come before the bulk rows that refer to them by that id.
std::string seed_rows() {
  // Spreads rows from 2023-02-01 to 2025-01-30, 13 or 14 to a day, so some lie after kNoon. Row
  // 730 wraps round to the first day.
  const std::string day = "date('2023-02-01', '+' || (i % 730) || ' days')";
  return numbers() +
         "INSERT INTO payouts (organization_id, occurred_on, amount_cents, currency, scope) "
         "SELECT 1, " +
         day +
         ", 1000 + i, CASE i % 10 WHEN 0 THEN 'USD' ELSE 'EUR' END, "
         "'local' FROM n;"
         "INSERT INTO bank_imports (id, organization_id, original_filename, storage_path, "
         "format, scope) VALUES (1, 1, 'a.csv', 'a.csv', 'csv', 'local');" +
         numbers() +
         "INSERT INTO bank_transactions (organization_id, bank_import_id, occurred_on, "
         "description, amount_cents, direction, scope) SELECT 1, 1, " +
         day +
         ", 'Buchung ' || i, 500 + i, CASE i % 3 WHEN 0 THEN 'expense' ELSE 'income' END, "
         "'local' FROM n;" +
         numbers() +
         "INSERT INTO leads (organization_id, platform, platform_user_id, display_name, status, "
         "ai_score, scope) SELECT 1, 'x', 'u' || i, 'Lead ' || i, CASE i % 7 WHEN 0 THEN 'new' "
         "WHEN 1 THEN 'review' WHEN 2 THEN 'contacted' WHEN 3 THEN 'replied' WHEN 4 THEN "
         "'follow_up' WHEN 5 THEN 'converted' ELSE 'archived' END, i % 100, 'local' FROM n;" +
         numbers() +
         "INSERT INTO business_goals (organization_id, goal_type, target_value_cents, "
         "period_start, period_end, scope) SELECT 1, 'monthly_revenue', 100000 + i, "
         "date('1998-01-01', '+' || i || ' days'), date('1998-01-01', '+' || (i + 30) || "
         "' days'), 'local' FROM n;"
         "INSERT INTO tradingview_connections (id, organization_id, relay_base_url, "
         "integration_id, scope) VALUES (1, 1, 'https://relay.example', 'i1', 'local');" +
         numbers() +
         "INSERT INTO footprint_bars (connection_id, symbol, timeframe, bar_timestamp, "
         "data_quality, footprint_source, buy_volume, sell_volume, delta, poc, vah, val, "
         "long_pressure_score) SELECT 1, 'EURUSD', CASE i % 4 WHEN 0 THEN '5m' WHEN 1 THEN "
         "'15m' WHEN 2 THEN '30m' ELSE '1h' END, strftime('%Y-%m-%dT%H:%M:%S+00:00', "
         "'2025-01-15 12:00:00', '-' || (i * 60) || ' seconds'), 'available', CASE i % 2 WHEN "
         "0 THEN 'tradingview_native' ELSE 'estimated_intrabar' END, 1000 + i, 900 + i, 100, "
         "1.085, 1.086, 1.084, 40 + i % 40 FROM n;"
         "INSERT INTO market_requests (id, organization_id, instrument, timeframe, scope) VALUES "
         "(1, 1, 'EURUSD', '1h', 'local');" +
         numbers() +
         "INSERT INTO trading_analyses (organization_id, market_request_id, long_pressure_pct, "
         "short_pressure_pct, momentum, confidence_pct, scope) SELECT 1, 1, 60, 40, 'bullish', "
         "50, 'local' FROM n;";
}

// Both lists are in call order, so the same index means the same call.
struct Spread {
  std::vector<double> wall_ms;
  std::vector<double> cpu_ms;
};

// Runs the work kSamples times with no warm-up, so the first, cold call counts too. Processor time
// is that of the calling thread alone; work handed to another thread would show only in the wall
// time.
template <typename Work>
Spread measure(Work work) {
  Spread spread;
  for (int i = 0; i < kSamples; ++i) {
    // The wall clock starts first and stops last, so its span includes reading the processor
    // clock.
    const auto started = Clock::now();
    const double cpu_started = bench::thread_cpu_us();
    work();
    spread.cpu_ms.push_back((bench::thread_cpu_us() - cpu_started) / 1000.0);
    spread.wall_ms.push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - started).count());
  }
  return spread;
}

// Seeding happens before the loop and stays out of the samples.
void BM_FiveBrainsOnTenThousandRowsEach(benchmark::State& state) {
  const bench::SeededDatabase database("domain-brains", seed_rows());
  if (!database.pool()) {
    state.SkipWithError("could not seed the database");
    return;
  }
  db::Pool& pool = *database.pool();
  for (auto _ : state) {
    // Lives outside the lambda so that the last of the 200 results remains for the check and the
    // size counters. Replacing the previous result is therefore part of each timed call.
    brain::GatheredFacts gathered;
    const Spread all =
        measure([&] { gathered = brain::gather_domain_facts(pool, "local", kEveryDomain, kNoon); });
    // Guards the figures: a brain that failed or stayed silent would make the gathering look
    // faster than it is.
    if (gathered.facts.size() != 5 || !gathered.failed.empty()) {
      state.SkipWithError("not every brain answered");
      return;
    }
    state.counters["median_ms"] = bench::percentile(all.wall_ms, 50);
    state.counters["p99_ms"] = bench::percentile(all.wall_ms, 99);
    state.counters["cpu_median_ms"] = bench::percentile(all.cpu_ms, 50);
    state.counters["cpu_p99_ms"] = bench::percentile(all.cpu_ms, 99);
    // Built once, outside the timing; a missing block is reported as 0 bytes.
    const auto block = chat::build_business_context(gathered.facts);
    state.counters["block_bytes"] = block ? static_cast<double>(block->size()) : 0;
    for (const brain::DomainFacts& facts : gathered.facts) {
      state.counters[facts.domain + "_text_bytes"] = static_cast<double>(facts.text.size());
    }

    const brain::PayoutBrain payouts;
    const brain::FinanceBrain banking;
    const brain::TradingBrain trading;
    const brain::NetworkingBrain networking;
    const brain::GoalBrain goals;
    // The list type is spelled out because the five addresses have different pointer types, from
    // which no common element type could be deduced.
    for (const brain::DomainBrain* one : std::initializer_list<const brain::DomainBrain*>{
             &payouts, &banking, &trading, &networking, &goals}) {
      // Calls the brain directly with the same message and time, so its median can be set against
      // the whole gathering.
      const Spread alone = measure(
          [&] { benchmark::DoNotOptimize(one->gather(pool, "local", kEveryDomain, kNoon)); });
      state.counters[std::string(one->domain()) + "_cpu_median_ms"] =
          bench::percentile(alone.cpu_ms, 50);
    }

    // Same pool and clock as before, so only the message differs.
    const Spread none = measure([&] {
      benchmark::DoNotOptimize(
          brain::gather_domain_facts(pool, "local", "Wie läuft die Marketing-Kampagne?", kNoon));
    });
    // Given in microseconds because the cost is expected to be tiny: 0.004 ms reads as 4.
    state.counters["unrelated_median_us"] = bench::percentile(none.wall_ms, 50) * 1000.0;
  }
}
// One iteration already makes 1,400 calls: 200 for the gathering, 200 for each of five brains and
// 200 for the unrelated message. The time the library prints covers them all, so read the counters
// instead.
BENCHMARK(BM_FiveBrainsOnTenThousandRowsEach)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
