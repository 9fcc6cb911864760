// The domain brains on an encrypted, migrated database of the local account, the turn's clock
// fixed at 15 January 2025: the fact texts of each domain, per currency, a brain whose table is
// gone, a message that concerns no domain (no statement at all) and the trading brain's bars,
// their age limits and its empty and unreadable cases.

#include "domains/brain/domain_brains.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

#include "base/rfc3339_time.hpp"
#include "domains/brain/domain_brains_business.hpp"
#include "domains/brain/domain_brains_trading.hpp"
#include "domains/goals/goal_label.hpp"
#include "logging/log_file_sink.hpp"
#include "logging/logging.hpp"
#include "support/live_database.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::brain {
namespace {

using Strings = std::vector<std::string>;

// It is mid-month and in January on purpose. The previous month lies in the previous year, and
// goals ending on the 14th or starting on the 16th fall just outside the active range.
const BrainNow kNoon = *base::parse_rfc3339("2025-01-15T12:00:00Z");

// Several rows are there to be left out. The payout of 999 and the archived lead belong to scope
// cloud:o2, the November payout is older than the previous month, and the income of 31 December
// misses the current month by a day. The rent of 31 January lies after the fixed noon but still
// counts, because the month is taken as a whole. Changing a row here changes the expected texts of
// each test that loads it.
constexpr std::string_view kBusinessRows =
    "INSERT INTO payouts (organization_id, occurred_on, amount_cents, currency, scope) VALUES "
    "(1, '2024-12-10', 5000, 'EUR', 'local'), (1, '2024-11-30', 700, 'EUR', 'local'), "
    "(1, '2025-01-03', 999, 'EUR', 'cloud:o2');"
    "INSERT INTO bank_imports (id, organization_id, original_filename, storage_path, format, "
    "scope) VALUES (1, 1, 'a.csv', 'a.csv', 'csv', 'local');"
    "INSERT INTO bank_transactions (organization_id, bank_import_id, occurred_on, description, "
    "amount_cents, direction, scope) VALUES "
    "(1, 1, '2025-01-05', 'Kunde', 100000, 'income', 'local'), "
    "(1, 1, '2025-01-31', 'Miete', 250000, 'expense', 'local'), "
    "(1, 1, '2024-12-31', 'Alt', 40000, 'income', 'local');"
    "INSERT INTO leads (organization_id, platform, platform_user_id, display_name, status, "
    "scope) VALUES (1, 'x', 'a', 'A', 'new', 'local'), (1, 'x', 'b', 'B', 'new', 'local'), "
    "(1, 'x', 'c', 'C', 'contacted', 'local'), (1, 'x', 'd', 'D', 'new', 'local'), "
    "(1, 'x', 'e', 'E', 'archived', 'cloud:o2');"
    "INSERT INTO business_goals (organization_id, goal_type, target_value_cents, currency, "
    "period_start, period_end, scope) VALUES "
    "(1, 'monthly_revenue', 1000000, 'EUR', '2025-01-01', '2025-06-30', 'local'), "
    "(1, 'monthly_payouts', 250050, 'EUR', '2024-12-01', '2025-12-31', 'local'), "
    "(1, 'custom', 100, 'EUR', '2025-01-01', '2025-01-14', 'local'), "
    "(1, 'custom', 100, 'EUR', '2025-01-16', '2025-02-01', 'local');";

// Touches payouts, banking ("cashflow"), networking and goals ("ziel"), no instrument.
constexpr std::string_view kEveryDomain = "Wie stehen Payouts, Cashflow, Leads und Ziele?";

// GoogleTest builds a new fixture object for each test, so rows inserted or tables renamed through
// one test's live member are not carried over to the next by the fixture.
class DomainBrainsTest : public ::testing::Test {
 protected:
  // The account is fixed to "local", the scope the rows in this file are mostly written with. A
  // test passes its own time only to move across an age limit.
  GatheredFacts gather(std::string_view message, BrainNow now = kNoon) {
    return gather_domain_facts(live.pool(), "local", message, now);
  }

  testing::LiveDatabase live;
};

// Keeps the order of the facts, so comparing the result checks the order of the brains too.
// Asserting on it first also protects the indexed accesses to facts that follow.
Strings domains_of(const GatheredFacts& gathered) {
  Strings domains;
  for (const DomainFacts& facts : gathered.facts) {
    domains.push_back(facts.domain);
  }
  return domains;
}

// One message reaches four brains, and each text can be recomputed from the shared rows.
TEST_F(DomainBrainsTest, EachDomainSummarisesTheAccountsRowsInBrainOrder) {
  live.exec(std::string(kBusinessRows));
  const GatheredFacts gathered = gather(kEveryDomain);
  EXPECT_EQ(gathered.failed, Strings{});
  ASSERT_EQ(domains_of(gathered), (Strings{"payouts", "banking", "networking", "goals"}));
  // The current month has no local payout, yet it is written as 0.00 EUR because December supplies
  // the currency. The change is (0 - 5000) / 5000, which gives -100.0%.
  EXPECT_EQ(gathered.facts[0].text,
            "Payouts aktueller Monat: 0.00 EUR. Vormonat: 50.00 EUR. Veränderung: -100.0%.");
  EXPECT_EQ(gathered.facts[0].sources, Strings{"payouts (manuell erfasst)"});
  // Income of 100000 cents less expenses of 250000 cents leaves -150000 cents, so the sign belongs
  // to the net figure while the expenses are written as a positive amount.
  EXPECT_EQ(gathered.facts[1].text,
            "Diesen Monat: Einnahmen 1000.00 EUR, Ausgaben 2500.00 EUR, Netto-Cashflow -1500.00 "
            "EUR.");
  EXPECT_EQ(gathered.facts[1].sources, Strings{"bank_transactions (importierte Kontoauszüge)"});
  // The total of 4 is the local leads only, and a status that occurs just in the other scope is
  // not listed. The statuses come in alphabetical order, not in the order of insertion.
  EXPECT_EQ(gathered.facts[2].text, "Insgesamt 4 Leads. Nach Status: contacted: 1, new: 3.");
  EXPECT_EQ(gathered.facts[2].sources, Strings{"leads"});
  // A goal that ended yesterday or starts tomorrow is not active.
  EXPECT_EQ(gathered.facts[3].text,
            "Aktive Ziele: Monatsumsatz: Ziel 10.000,00 EUR bis 2025-06-30; Auszahlungen pro "
            "Monat: Ziel 2.500,50 EUR bis 2025-12-31");
  EXPECT_EQ(gathered.facts[3].sources, Strings{"business_goals"});
}

// A brain that is asked but finds no rows still returns a fact, and its source is marked as empty.
// That differs from a failed brain, which lands in the failed list, and from a brain that was not
// asked at all.
TEST_F(DomainBrainsTest, AnEmptyDomainSaysSoAndJanuaryComparesWithDecember) {
  GatheredFacts empty = gather(kEveryDomain);
  ASSERT_EQ(empty.facts.size(), 4u);
  EXPECT_EQ(empty.facts[0].text,
            "Es liegen für den aktuellen und den vorherigen Monat keine Payout-Daten vor.");
  EXPECT_EQ(empty.facts[0].sources, Strings{"payouts (leer)"});
  EXPECT_EQ(empty.facts[1].sources, Strings{"bank_transactions (leer)"});
  EXPECT_EQ(empty.facts[2].text, "Es sind noch keine Leads erfasst.");
  EXPECT_EQ(empty.facts[3].text, "Es sind aktuell keine aktiven Unternehmensziele definiert.");
  EXPECT_EQ(empty.facts[3].sources, Strings{"business_goals (leer)"});

  // The insert names no currency, and the amount is still expected in EUR. With nothing in
  // December there is no base to divide by, so the text has a sentence in place of a percentage.
  live.exec(
      "INSERT INTO payouts (organization_id, occurred_on, amount_cents, scope) VALUES "
      "(1, '2025-01-02', 12345, 'local')");
  EXPECT_EQ(gather("Wie hoch sind meine Payouts?").facts[0].text,
            "Payouts aktueller Monat: 123.45 EUR. Kein Vergleichswert für den Vormonat "
            "vorhanden.");
}

// Each currency is summed and written on its own; a US dollar amount is never called euros.
TEST_F(DomainBrainsTest, AmountsOfSeveralCurrenciesAreSummedPerCurrency) {
  // The EUR payouts differ by a single cent, 99999 against 100000. That is a fall of 0.001%, which
  // rounds to zero and is written with a plus sign. The two USD rows add up to 2500 cents, and
  // without a USD payout in December that currency gets no comparison, even though EUR has one.
  live.exec(
      "INSERT INTO payouts (organization_id, occurred_on, amount_cents, currency, scope) VALUES "
      "(1, '2025-01-02', 99999, 'EUR', 'local'), (1, '2024-12-02', 100000, 'EUR', 'local'), "
      "(1, '2025-01-05', 2000, 'USD', 'local'), (1, '2025-01-06', 500, 'USD', 'local');"
      "INSERT INTO bank_imports (id, organization_id, original_filename, storage_path, format, "
      "scope) VALUES (1, 1, 'a.csv', 'a.csv', 'csv', 'local');"
      "INSERT INTO bank_transactions (organization_id, bank_import_id, occurred_on, "
      "description, amount_cents, direction, currency, scope) VALUES "
      "(1, 1, '2025-01-05', 'a', 100000, 'income', 'EUR', 'local'), "
      "(1, 1, '2025-01-06', 'b', 30000, 'expense', 'CHF', 'local');");
  // Neither English table name appears in the message; the German words for payouts and costs are
  // enough to reach both brains.
  const GatheredFacts gathered = gather("Auszahlungen und Kosten?");
  ASSERT_EQ(domains_of(gathered), (Strings{"payouts", "banking"}));
  EXPECT_EQ(gathered.facts[0].text,
            "Payouts aktueller Monat: 999.99 EUR. Vormonat: 1000.00 EUR. Veränderung: +0.0%. "
            "Payouts aktueller Monat: 25.00 USD. Kein Vergleichswert für den Vormonat "
            "vorhanden.");
  // CHF comes before EUR although the EUR row was inserted first, so the currencies are sorted by
  // code. A currency with rows in just one direction shows 0.00 for the other.
  EXPECT_EQ(gathered.facts[1].text,
            "Diesen Monat: Einnahmen 0.00 CHF, Ausgaben 300.00 CHF, Netto-Cashflow -300.00 CHF. "
            "Diesen Monat: Einnahmen 1000.00 EUR, Ausgaben 0.00 EUR, Netto-Cashflow 1000.00 "
            "EUR.");
}

// The change is (current - previous) divided by the magnitude of previous, rounded to one decimal,
// and only then given its sign. That order keeps a tiny fall from being written as -0.0.
TEST(DomainBrainTexts, ChangesAreRoundedFirstAndSignedByTheRoundedValue) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // 10'005 against 10'000 is +0.05% and becomes +0.1, and 9'995 becomes -0.1, so halves round away
  // from zero. From -5'000 to 5'000 is a rise of 10'000 on a base of 5'000, hence +200.0. Between
  // kMin and kMax the difference is 2^64 - 1, which overflows a signed 64-bit integer. The last
  // case is (kMax - 1) * 100 written exactly; a double steps by 131072 at that size and would
  // print other final digits.
  const struct {
    std::int64_t current, previous;
    std::string_view text;
  } cases[] = {
      {0, 5000, "-100.0"},
      {99'999, 100'000, "+0.0"},
      {100'001, 100'000, "+0.0"},
      {11'250, 10'000, "+12.5"},
      {10'005, 10'000, "+0.1"},
      {9'995, 10'000, "-0.1"},
      {5'000, -5'000, "+200.0"},
      {-5'000, -5'000, "+0.0"},
      {kMax, kMin, "+200.0"},
      {kMin, kMax, "-200.0"},
      {kMax, 1, "+922337203685477580600.0"},
  };
  // The pair is added to the message because each case fails on the same source line.
  for (const auto& c : cases) {
    EXPECT_EQ(change_percent_text(c.current, c.previous), c.text)
        << c.current << " against " << c.previous;
  }
}

// Amounts are in cents, with dots between thousands and a comma before the cents. For -5 the whole
// part is 0 and carries no sign, so the minus has to be written separately. The smallest 64-bit
// value has no positive counterpart in the same type, so simply negating it before formatting
// would overflow.
TEST(DomainBrainTexts, GoalAmountsAndLabelsInTheGermanForm) {
  EXPECT_EQ(format_goal_amount(0, "EUR"), "0,00 EUR");
  EXPECT_EQ(format_goal_amount(99, "EUR"), "0,99 EUR");
  EXPECT_EQ(format_goal_amount(100000, "EUR"), "1.000,00 EUR");
  EXPECT_EQ(format_goal_amount(-5, "EUR"), "-0,05 EUR");
  EXPECT_EQ(format_goal_amount(12345678, "USD"), "123.456,78 USD");
  EXPECT_EQ(format_goal_amount(std::numeric_limits<std::int64_t>::min(), "EUR"),
            "-92.233.720.368.547.758,08 EUR");
  EXPECT_EQ(goals::goal_type_label("monthly_cashflow"), "Netto-Cashflow pro Monat");
  EXPECT_EQ(goals::goal_type_label("monthly_invoiced"), "Rechnungsvolumen pro Monat");
  // A goal type without a German label comes back as it was given, which is why "custom" shows up
  // in the goal texts.
  EXPECT_EQ(goals::goal_type_label("custom"), "custom");
}

// A goal that counts something other than money names its unit, not a currency.
TEST_F(DomainBrainsTest, ACountedGoalNamesItsUnitAndZielgruppeAsksTheGoals) {
  // The row has both a metric and a currency, and the metric wins. The value is still treated as
  // hundredths, so 15000 reads 150,00 Kunden.
  live.exec(
      "INSERT INTO business_goals (organization_id, goal_type, target_metric, "
      "target_value_cents, currency, period_start, period_end, scope) VALUES "
      "(1, 'custom', 'Kunden', 15000, 'EUR', '2025-01-01', '2025-03-31', 'local')");
  // The goals brain is reached because the word contains "ziel"; keywords match inside longer
  // words.
  const GatheredFacts gathered = gather("Wer ist meine Zielgruppe?");
  ASSERT_EQ(domains_of(gathered), Strings{"goals"});
  EXPECT_EQ(gathered.facts[0].text, "Aktive Ziele: custom: Ziel 150,00 Kunden bis 2025-03-31");
}

// Every statement but the pool's own check of an idle connection.
int record_statement(unsigned, void* seen, void*, void* sql) {
  // For SQLITE_TRACE_STMT the fourth argument is the SQL text, and the second is the pointer
  // registered with the trace, here the list of statements.
  const std::string_view text = static_cast<const char*>(sql);
  if (text != "SELECT 1") {
    // The list stores a copy of the text, since the pointer belongs to SQLite and need not outlive
    // the callback.
    static_cast<Strings*>(seen)->emplace_back(text);
  }
  return 0;
}

// One connection, so the trace sees every statement the brains could run.
TEST_F(DomainBrainsTest, AMessageAboutNoDomainRunsNoStatement) {
  live.exec(std::string(kBusinessRows));
  // A second pool on the same database file, so the rows inserted through the fixture are visible
  // to it while its only connection can be traced.
  auto pool = db::Pool::open(live.file(), testing::device_key(), {.max_connections = 1});
  ASSERT_TRUE(pool);
  Strings statements;
  {
    // The inner block returns the connection to the pool before the brains run. Held any longer,
    // it would leave them none to acquire, as the pool is limited to one. The trace stays
    // registered on the connection after its return.
    auto connection = (*pool)->acquire();
    ASSERT_TRUE(connection);
    sqlite3_trace_v2(connection->get(), SQLITE_TRACE_STMT, record_statement, &statements);
  }
  const GatheredFacts none =
      gather_domain_facts(**pool, "local", "Wie läuft die Marketing-Kampagne?", kNoon);
  EXPECT_TRUE(none.facts.empty());
  EXPECT_TRUE(none.failed.empty());
  // Comparing with an empty list, not just checking the size, prints the offending SQL when this
  // fails.
  EXPECT_EQ(statements, Strings{});

  // The counterpart to the empty list above: the same trace does record statements once a domain
  // is asked, so the earlier result is not due to a trace that never fired.
  ASSERT_EQ(gather_domain_facts(**pool, "local", "Payouts?", kNoon).facts.size(), 1u);
  EXPECT_EQ(statements.size(), 2u);  // this month's sums and last month's
}

// The log's file name is derived from the real clock, not from the fixed noon. A file that cannot
// be opened gives an empty string, which then fails the searches for the expected text.
std::string read_log(const std::filesystem::path& dir) {
  std::ifstream in(dir / logging::log_file_name(std::chrono::system_clock::now()));
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The real log may be installed once per process, so the run that logs has a child of its own.
bool banking_failure_logged(const testing::TempProfile& profile) {
  testing::LiveDatabase live;
  live.exec(std::string(kBusinessRows));
  // Renaming the table makes the banking query fail in SQLite itself, whereas deleting its rows
  // would only produce the empty text.
  live.exec("ALTER TABLE bank_transactions RENAME TO bank_transactions_gone");
  std::filesystem::create_directories(profile.log_dir());
  // Declared outside the block so that the result outlives the log guard, which has to end before
  // the file is read.
  GatheredFacts gathered;
  {
    auto guard = logging::init_logging(profile.log_dir());
    gathered = gather_domain_facts(live.pool(), "local", kEveryDomain, kNoon);
  }
  const std::string log = read_log(profile.log_dir());
  // EXPECT_EXIT matches its pattern against what the child writes to stderr, so the log has to be
  // copied there.
  std::fprintf(stderr, "%s", log.c_str());
  // The other three brains must answer in their usual order, and the log must name both the brain
  // and the error. Any condition that does not hold turns into exit code 1.
  return gathered.failed == Strings{"banking"} &&
         domains_of(gathered) == Strings{"payouts", "networking", "goals"} &&
         log.find("domain brain failed") != std::string::npos &&
         log.find("brain=banking") != std::string::npos &&
         log.find("Datenbankfehler. Bitte versuche es erneut.") != std::string::npos;
}

TEST(DomainBrainsDeathTest, AMissingTableFailsItsBrainAloneAndIsLogged) {
  const testing::TempProfile profile;
  // The statement runs in the child process and must end it, so the boolean result is passed back
  // as the exit code, 0 for success.
  EXPECT_EXIT(std::exit(banking_failure_logged(profile) ? 0 : 1), ::testing::ExitedWithCode(0),
              "domain brain failed");
}

// The account's chart connection and one bar; `seconds_old` before noon.
std::string bar_row(std::string_view symbol, std::string_view timeframe, int seconds_old,
                    std::string_view source, std::string_view figures) {
  // A negative age gives a bar stamped after noon.
  const auto stamped = kNoon - std::chrono::seconds(seconds_old);
  // The figures go in unquoted and in column order: buy volume, sell volume, delta, poc, vah, val,
  // long pressure. That lets a test write NULL for any of them. Note that vah comes before val.
  return "INSERT INTO footprint_bars (connection_id, symbol, timeframe, bar_timestamp, "
         "data_quality, footprint_source, buy_volume, sell_volume, delta, poc, vah, val, "
         "long_pressure_score) VALUES (1, '" +
         std::string(symbol) + "', '" + std::string(timeframe) + "', '" +
         base::format_utc(stamped) + "', 'available', '" + std::string(source) + "', " +
         std::string(figures) + ");";
}

// The bars refer to this row by connection id 1, so it is placed in front of them in each batch
// that inserts bars.
constexpr std::string_view kConnection =
    "INSERT INTO tradingview_connections (id, organization_id, relay_base_url, integration_id, "
    "scope) VALUES (1, 1, 'https://relay.example', 'i1', 'local');";

// Ends with a line break because the first bar's line follows directly.
constexpr std::string_view kEurusdHead =
    "TradingView NATIVE Footprint für EURUSD (request.footprint(), Premium/Ultimate-Plan, keine "
    "echten Order-Zahlen):\n";

// A 5m bar may be at most 3 * 300 = 900 seconds old, and a 15m bar 2700. The first bar sits
// exactly on its limit and still counts, while the second has 900 seconds to spare.
TEST_F(DomainBrainsTest, AFreshBarIsUsedUpToThreeTimeframesOld) {
  live.exec(
      std::string(kConnection) +
      bar_row("EURUSD", "5m", 900, "tradingview_native",
              "1520, 980, 540, 1.0855, 1.0861, 1.0842, 70") +
      bar_row("EURUSD", "15m", 1800, "tradingview_native", "100, 50, 50, NULL, NULL, NULL, 70"));
  // The pair is recognised with a slash here and in lower case further down, and both lead to the
  // symbol EURUSD. The value area is written low to high, the reverse of the column order, and a
  // bar whose levels are NULL shows its volumes alone.
  const GatheredFacts at_limit = gather("Wie steht EUR/USD?");
  ASSERT_EQ(domains_of(at_limit), Strings{"trading"});
  EXPECT_EQ(at_limit.facts[0].text,
            std::string(kEurusdHead) +
                "5m: Buy-Volume 1520, Sell-Volume 980, Delta +540, POC 1.08550, Value Area "
                "1.08420-1.08610\n15m: Buy-Volume 100, Sell-Volume 50, Delta +50\n"
                "Multi-Timeframe-Bias: LONG (gewichtet 70%).");
  EXPECT_EQ(at_limit.facts[0].sources,
            (Strings{"footprint_bars (EURUSD 5m, TradingView Native Footprint)",
                     "footprint_bars (EURUSD 15m, TradingView Native Footprint)"}));

  // One second later the 5m bar is 901 seconds old and drops out, while the 15m bar at 1801 stays.
  // The bias is then formed from that bar alone.
  const GatheredFacts past_limit = gather("eurusd", kNoon + std::chrono::seconds(1));
  ASSERT_EQ(past_limit.facts.size(), 1u);
  EXPECT_EQ(past_limit.facts[0].text, std::string(kEurusdHead) +
                                          "15m: Buy-Volume 100, Sell-Volume 50, Delta +50\n"
                                          "Multi-Timeframe-Bias: LONG (gewichtet 70%).");
}

TEST_F(DomainBrainsTest, EstimatedBarsAndTheAnalysisFollowTheNativeOnes) {
  // The 1h bar is exactly 3 * 3600 seconds old, so it is still used. Its figures test the
  // rounding: 20.6 becomes 21, and a delta of -0.3 becomes +0 because the sign follows the rounded
  // value. With vah NULL there is no value area, even though val is set.
  live.exec(
      std::string(kConnection) +
      bar_row("XAUUSD", "1h", 10800, "estimated_intrabar",
              "10.4, 20.6, -0.3, 2650.123456, NULL, 2649.0, 30") +
      bar_row("XAUUSD", "30m", 60, "tradingview_native", "NULL, NULL, NULL, NULL, NULL, NULL, 90") +
      // In the future, so left out.
      bar_row("XAUUSD", "5m", -60, "tradingview_native", "1, 1, 0, NULL, NULL, NULL, 50") +
      "INSERT INTO market_requests (id, organization_id, instrument, timeframe, scope) VALUES "
      "(1, 1, 'XAUUSD', '1h', 'local');"
      "INSERT INTO trading_analyses (organization_id, market_request_id, long_pressure_pct, "
      "short_pressure_pct, momentum, confidence_pct, data_source_label, scope) VALUES "
      "(1, 1, 61.6, 38.4, 'bullish', 55.2, 'CSV-Kerzen', 'local');");
  // The everyday German word for the gold price is enough to select XAUUSD. A long pressure of 30
  // is reported from the stronger side, as SHORT with 100 - 30 = 70%.
  const GatheredFacts gathered = gather("Was macht der Goldpreis?");
  ASSERT_EQ(domains_of(gathered), Strings{"trading"});
  // The native 30m bar has no volumes: no line, so its group shows no bias; its source stays.
  EXPECT_EQ(gathered.facts[0].text,
            "TradingView Footprint — ESTIMATED für XAUUSD (Intrabar-Volumen-Näherung, kein "
            "natives Plan-Zugriff, keine echten Order-Zahlen):\n"
            "1h: Buy-Volume 10, Sell-Volume 21, Delta +0, POC 2650.12346\n"
            "Multi-Timeframe-Bias: SHORT (gewichtet 70%).\n\n"
            "Estimated Pressure für XAUUSD (aus Kerzengeometrie, keine echten Order-Zahlen): "
            "Long-Pressure 62%, Short-Pressure 38%, Momentum bullish, Confidence 55%. Quelle: "
            "CSV-Kerzen.");
  // Native bars come first, then estimated ones, then the analysis, whatever the order of
  // insertion.
  EXPECT_EQ(gathered.facts[0].sources,
            (Strings{"footprint_bars (XAUUSD 30m, TradingView Native Footprint)",
                     "footprint_bars (XAUUSD 1h, TradingView Footprint — ESTIMATED "
                     "(Intrabar-Näherung))",
                     "trading_analyses (CSV-Kerzen)"}));
}

// Three outcomes are kept apart: a named instrument without data gives a fact that says so, a
// question about trading without an instrument gives no fact, and a table that cannot be read is a
// failure.
TEST_F(DomainBrainsTest, NoDataSaysSoButAnUnreadableTableFailsTheBrain) {
  const GatheredFacts empty = gather("Wie steht USD/JPY?");
  ASSERT_EQ(empty.facts.size(), 1u);
  EXPECT_EQ(empty.facts[0].text,
            "Für USDJPY liegt noch keine Marktanalyse vor. Zuerst Kursdaten importieren.");
  EXPECT_EQ(empty.facts[0].sources, Strings{"trading_analyses (leer)"});
  EXPECT_TRUE(gather("Wie läuft mein Trading?").facts.empty());

  live.exec("ALTER TABLE footprint_bars RENAME TO footprint_bars_gone");
  // With no analysis to fall back on, the read error must not turn into the text that claims there
  // is no data yet.
  const GatheredFacts unreadable = gather("usdjpy");
  EXPECT_TRUE(unreadable.facts.empty());
  EXPECT_EQ(unreadable.failed, Strings{"trading"});

  // An analysis still answers without the bars.
  live.exec(
      "INSERT INTO market_requests (id, organization_id, instrument, timeframe, scope) VALUES "
      "(1, 1, 'USDJPY', '1h', 'local');"
      "INSERT INTO trading_analyses (organization_id, market_request_id, long_pressure_pct, "
      "short_pressure_pct, momentum, confidence_pct, scope) VALUES "
      "(1, 1, 50, 50, 'neutral', 40, 'local');");
  // The bars' table is still missing at this point, but an analysis now exists, so the brain is
  // not counted as failed. The insert sets no source label, and the source shows the general
  // wording for an estimate.
  const GatheredFacts analysed = gather("usdjpy");
  EXPECT_TRUE(analysed.failed.empty());
  ASSERT_EQ(analysed.facts.size(), 1u);
  EXPECT_EQ(analysed.facts[0].sources,
            Strings{"trading_analyses (Estimated from market movement)"});
}

TEST(DomainBrainTexts, TheBiasSentences) {
  using trading::scoring::Timeframe;
  using trading::scoring::TimeframeReading;
  // The combined bias is dereferenced without a check, so each list passed in must be one that
  // yields a bias.
  const auto sentence = [](std::initializer_list<TimeframeReading> readings) {
    const std::vector<TimeframeReading> list(readings);
    return describe_timeframe_bias(*trading::scoring::combine_timeframe_bias(list));
  };
  // The short timeframes lean long at 80 and the long ones lean short at 40. Lying on opposite
  // sides of 50, they are reported separately instead of being averaged into one direction.
  EXPECT_EQ(sentence({{80, Timeframe::m5}, {40, Timeframe::h1}}),
            "Multi-Timeframe-Bias: DIVERGENT — kurzfristig (5m/15m) Long-Pressure 80%, "
            "strukturell (30m/1h) Long-Pressure 40% — kurzfristiger Impuls widerspricht der "
            "Struktur.");
  // A reading of exactly 50 leans to neither side, so two of them name no direction and no
  // percentage.
  EXPECT_EQ(sentence({{50, Timeframe::m15}, {50, Timeframe::m30}}),
            "Multi-Timeframe-Bias: neutral, keine klare Richtung.");
}

}  // namespace
}  // namespace mirevast::brain
