// The banking figures at scale, at the row count each figure takes as its argument (10,000 and
// 100,000, and 200,000). Locally: a year of bookings of one account in an encrypted database,
// summed over the whole year and over one month as cashflow_summary sums them, and listed as
// list_bank_transactions_in_range answers the year (whole, as the answer's JSON text, and as
// its first and last pages of 50 with the count of all), and one month that holds them all as the
// banking page reads it (whole, and its first and last pages of 100). In the cloud account: a year
// of bookings at the loopback hosted backend, which answers at most 1,000 rows a read, summed as
// cloud_cashflow_summary does, with the requests it sends. Every figure is the median wall and
// processor time in milliseconds, beside its floor: one booking read by its id locally, one
// request reading one row in the cloud.
//   build/bench/banking_month_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "base/json_text.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/banking/banking_store.hpp"
#include "domains/banking/cashflow.hpp"
#include "hosted_floor.hpp"
#include "seeded_database.hpp"
#include "support/hosted/banking_functions.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "timed_samples.hpp"

namespace {

using namespace mirevast;

constexpr int kNamedBookings = 200'000;
constexpr int kRuns = 30;
constexpr int kPageRows = 50;
constexpr const char* kYearFrom = "2024-01-01";
constexpr const char* kYearTo = "2024-12-31";

std::string numbers(std::int64_t count) {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(count) + ") ";
}

// Bookings, every third one income, spread over `days` days from `first_day`.
std::string local_rows_over(std::int64_t bookings, const char* first_day, int days) {
  return "INSERT INTO bank_imports (organization_id, original_filename, storage_path, format, "
         "row_count, scope) VALUES (1, 'bench.csv', '/bench.csv', 'csv', " +
         std::to_string(bookings) + ", 'local');" + numbers(bookings) +
         "INSERT INTO bank_transactions (organization_id, bank_import_id, occurred_on, "
         "description, amount_cents, direction, scope) SELECT 1, 1, date('" +
         first_day + "', '+' || (i % " + std::to_string(days) +
         ") || ' days'), 'Buchung ' || i, 100 + i % 9000, CASE i % 3 WHEN 0 THEN 'income' "
         "ELSE 'expense' END, 'local' FROM n;";
}

// A year of bookings over the days of 2024.
std::string local_rows(std::int64_t bookings) {
  return local_rows_over(bookings, kYearFrom, 366);
}

// The floor: one booking read by its id.
bool read_one_booking(sqlite3* db) {
  auto stmt = db::Statement::prepare(db, "SELECT * FROM bank_transactions WHERE id = 1");
  return stmt && stmt->step().value_or(false);
}

void BM_LocalCashflow(benchmark::State& state, const char* from, const char* to) {
  const bench::SeededDatabase seeded("banking", local_rows(state.range(0)));
  const auto& pool = seeded.pool();
  if (!pool) {
    state.SkipWithError("the database could not be seeded");
    return;
  }
  auto connection = pool->acquire();
  std::int64_t income = 0;
  for (auto _ : state) {
    const auto summed = bench::timed(kRuns, [&] {
      const auto in =
          banking::sum_bank_transactions_in_range(connection->get(), "local", "income", from, to);
      const auto out =
          banking::sum_bank_transactions_in_range(connection->get(), "local", "expense", from, to);
      income = in.value_or(0);
      return in && out;
    });
    const auto floor = bench::timed(kRuns, [&] { return read_one_booking(connection->get()); });
    if (!summed || !floor) {
      state.SkipWithError("the sums failed");
      return;
    }
    bench::report_figure(state, "cashflow", *summed);
    bench::report_figure(state, "floor", *floor);
  }
  state.counters["income_cents"] = static_cast<double>(income);
}
BENCHMARK_CAPTURE(BM_LocalCashflow, year, kYearFrom, kYearTo)->Apply([](auto* figure) {
  bench::at_list_sizes(figure, kNamedBookings);
});
BENCHMARK_CAPTURE(BM_LocalCashflow, month, "2024-03-01", "2024-03-31")->Apply([](auto* figure) {
  bench::at_list_sizes(figure, kNamedBookings);
});

// The bookings spread over `days` days from `from`, listed from `from` to `to` whole and as pages
// of `page_rows`: a year as the range list answers it, and one month that holds them all as
// the banking page reads it (whole before, a page of 100 with the month's count now).
void BM_ListBookings(benchmark::State& state, const char* from, const char* to, int days,
                     int page_rows) {
  const std::int64_t rows = state.range(0);
  const bench::SeededDatabase seeded("bookings", local_rows_over(rows, from, days));
  const auto& pool = seeded.pool();
  if (!pool) {
    state.SkipWithError("the database could not be seeded");
    return;
  }
  auto connection = pool->acquire();
  sqlite3* const db = connection->get();
  for (auto _ : state) {
    bench::report_list_figures(
        state, 5, rows, static_cast<std::uint64_t>(page_rows),
        [&] { return banking::bank_transactions_json_text(db, "local", from, to); },
        [&](const base::ListWindow& window) {
          return banking::bank_transactions_page_text(db, "local", from, to, window);
        },
        [&] { return read_one_booking(db); });
  }
}
BENCHMARK_CAPTURE(BM_ListBookings, year, kYearFrom, kYearTo, 366, kPageRows)
    ->Apply([](auto* figure) { bench::at_list_sizes(figure); });
BENCHMARK_CAPTURE(BM_ListBookings, month, "2024-03-01", "2024-03-31", 31, 100)
    ->Apply([](auto* figure) { bench::at_list_sizes(figure); });

// `summed_by_backend` false: a backend that does not add up in reads, whose bookings are read.
void BM_CloudCashflow(benchmark::State& state, bool summed_by_backend) {
  const std::int64_t rows = state.range(0);
  testing::HostedBackend backend;
  backend.add_organization("o1", "Bench GmbH");
  const std::string user = backend.add_user({.email = "bench@example.test", .password = "pw"});
  backend.add_membership(user, "o1", "owner");
  testing::serve_banking(backend);
  backend.execute(
      "INSERT INTO banking_imports (id, organization_id, original_filename, storage_path, "
      "format, row_count, statement_fingerprint) VALUES ('i1', 'o1', 'b.csv', 'sources/b', "
      "'csv', " +
      std::to_string(rows) + ", 'f');" + numbers(rows) +
      "INSERT INTO banking_transactions (id, organization_id, bank_import_id, occurred_on, "
      "description, amount_cents, direction, booking_identity, account_key) SELECT 't' || i, "
      "'o1', 'i1', date('2024-01-01', '+' || (i % 366) || ' days'), 'Buchung ' || i, 100 + i % "
      "9000, CASE i % 3 WHEN 0 THEN 'income' ELSE 'expense' END, 'ref:' || i, '' FROM n;");
  backend.set_max_rows(1000);
  backend.set_sums_allowed(summed_by_backend);
  const cloud::CloudSettings settings{true, backend.url(), backend.publishable_key(),
                                      backend.functions_url()};
  const std::string token =
      backend.session_for("bench@example.test")["access_token"].get<std::string>();
  std::int64_t expenses = 0;
  const auto summarise = [&] {
    auto summary = banking::cloud_cashflow_summary(settings, token, kYearFrom, kYearTo);
    expenses = summary ? summary->expenses_cents : 0;
    return summary.has_value();
  };
  for (auto _ : state) {
    const auto summed = bench::timed(summed_by_backend ? kRuns : 5, summarise);
    const auto floor = bench::timed(
        kRuns, [&] { return bench::read_one_hosted_row(settings, token, "banking_transactions"); });
    if (!summed || !floor) {
      state.SkipWithError("the cloud read failed");
      return;
    }
    bench::report_figure(state, "cashflow", *summed);
    bench::report_figure(state, "floor", *floor);
    backend.clear_requests();
    summarise();
    state.counters["requests"] = static_cast<double>(backend.requests().size());
  }
  state.counters["expenses_cents"] = static_cast<double>(expenses);
}
BENCHMARK_CAPTURE(BM_CloudCashflow, summed_by_backend, true)->Apply([](auto* figure) {
  bench::at_list_sizes(figure);
});
BENCHMARK_CAPTURE(BM_CloudCashflow, bookings_read, false)->Apply([](auto* figure) {
  bench::at_list_sizes(figure);
});

}  // namespace

BENCHMARK_MAIN();
