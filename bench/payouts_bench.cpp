// Payouts at scale, at the row count each figure takes as its argument (10,000 and 100,000).
// Locally: the payouts of one account over two years in an encrypted database; list_payouts as
// its command runs it, whole (the rows written as the answer's JSON text) and as the pages the
// payouts page asks for (the first and the last 50 with the count of all), and the
// month-against-month comparison. In the cloud, at the loopback hosted backend capped at 1,000
// rows a read: list_cloud_payouts whole and as its pages (the first, the last after it, and one
// that follows a page read before in the middle), and the comparison of two months
// of payouts spread over twenty, with the requests each takes. Every figure is the median wall
// and processor time in milliseconds, beside its floor: one payout read by its id locally, one
// request reading one row in the cloud.
//   build/bench/payouts_bench

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "base/json_text.hpp"
#include "cloud/auth_client.hpp"
#include "cloud/cloud_session.hpp"
#include "db/pool.hpp"
#include "domains/payouts/local_payouts.hpp"
#include "domains/payouts/payout_analytics.hpp"
#include "domains/payouts/payouts_cloud.hpp"
#include "domains/payouts/payouts_store.hpp"
#include "hosted_floor.hpp"
#include "runtime/app_state.hpp"
#include "seeded_pool.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/payout_functions.hpp"
#include "support/memory_secret_store.hpp"
#include "timed_samples.hpp"

namespace {

using namespace mirevast;

constexpr int kCloudRowCap = 1'000;
constexpr int kPageRows = 50;
constexpr int kWholeListRuns = 10;
constexpr int kPageRuns = 50;

const payouts::PayoutPeriods kJuneAgainstMay{"2025-06-01", "2025-06-30", "2025-05-01",
                                             "2025-05-31"};

std::string numbers(std::int64_t count) {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(count) + ") ";
}

// Days over two years, amounts between 1 and 1,000 €.
std::string seed_rows(std::int64_t payouts) {
  return numbers(payouts) +
         "INSERT INTO payouts (organization_id, occurred_on, amount_cents, currency, "
         "description, scope) SELECT 1, date('2024-07-01', '+' || (i % 730) || ' days'), "
         "100 + (i * 7919) % 100000, 'EUR', 'Zahlung ' || i, 'local' FROM n;";
}

// Signed out in the development program: the scope is "local".
class LocalAccount {
 public:
  explicit LocalAccount(std::int64_t payouts) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "payouts-bench-XXXXXX").string();
    dir_ = mkdtemp(pattern.data());
    state.pool = bench::seeded_pool(dir_ / "payouts.db", seed_rows(payouts));
    state.secrets = std::make_shared<platform::MemorySecretStore>();
    state.runtime_mode = runtime::RuntimeMode::development;
  }
  ~LocalAccount() {
    state.pool.reset();
    std::filesystem::remove_all(dir_);
  }

  // The floor: one payout read by its id.
  bool read_one() {
    auto connection = state.pool->acquire();
    return connection && payouts::get_payout(connection->get(), 1, "local").has_value();
  }

  runtime::AppState state;

 private:
  std::filesystem::path dir_;
};

void BM_ListPayouts(benchmark::State& state) {
  const std::int64_t rows = state.range(0);
  LocalAccount account(rows);
  if (!account.state.pool) {
    state.SkipWithError("could not seed the database");
    return;
  }
  for (auto _ : state) {
    bench::report_list_figures(
        state, kWholeListRuns, rows, kPageRows,
        [&] { return payouts::payouts_json_text(account.state); },
        [&](const base::ListWindow& window) {
          return payouts::payouts_page_text(account.state, window);
        },
        [&] { return account.read_one(); });
  }
}
BENCHMARK(BM_ListPayouts)->Apply([](auto* figure) { bench::at_list_sizes(figure); });

void BM_LocalPeriodAnalytics(benchmark::State& state) {
  LocalAccount account(state.range(0));
  if (!account.state.pool) {
    state.SkipWithError("could not seed the database");
    return;
  }
  for (auto _ : state) {
    const auto compared = bench::timed(kPageRuns, [&] {
      return payouts::local_payout_period_analytics(account.state, kJuneAgainstMay).has_value();
    });
    const auto floor = bench::timed(kPageRuns, [&] { return account.read_one(); });
    if (!compared || !floor) {
      state.SkipWithError("the comparison failed");
      return;
    }
    bench::report_figure(state, "comparison", *compared);
    bench::report_figure(state, "floor", *floor);
  }
}
BENCHMARK(BM_LocalPeriodAnalytics)->Apply([](auto* figure) { bench::at_list_sizes(figure); });

// An organisation at the loopback backend holding `payouts` payouts spread over twenty months
// (so that one month holds a twentieth of them), signed in, the reads capped.
class CloudAccount {
 public:
  explicit CloudAccount(std::int64_t payouts) {
    testing::serve_payout_functions(backend);
    backend.add_organization("org-bench", "Bench GmbH");
    backend.add_membership(backend.add_user({.email = kEmail, .password = "passwort-bench"}),
                           "org-bench");
    backend.execute(numbers(payouts) +
                    "INSERT INTO payouts (id, organization_id, occurred_on, amount_cents, "
                    "currency, description, created_at) SELECT 'p-' || i, 'org-bench', "
                    "date('2024-01-01', '+' || (i % 600) || ' days'), 100, 'EUR', 'Zahlung ' || "
                    "i, strftime('%Y-%m-%dT%H:%M:%fZ', 'now') FROM n;");
    backend.set_max_rows(kCloudRowCap);
    auto session =
        cloud::parse_token_response(200, backend.session_for(kEmail).dump(), cloud::unix_now());
    if (session) {
      token = std::string(session->access_token.view());
    }
  }

  bool read_one() const { return bench::read_one_hosted_row(settings(), token, "payouts"); }
  cloud::CloudSettings settings() const {
    return {true, backend.url(), backend.publishable_key(), backend.functions_url()};
  }

  // The requests of one more run of `work`.
  template <typename Work>
  double requests_of(Work work) {
    backend.clear_requests();
    work();
    return static_cast<double>(backend.requests().size());
  }

  testing::HostedBackend backend;
  std::string token;

 private:
  static constexpr const char* kEmail = "bench@example.test";
};

void BM_ListCloudPayouts(benchmark::State& state) {
  const std::int64_t rows = state.range(0);
  CloudAccount account(rows);
  if (account.token.empty()) {
    state.SkipWithError("no session");
    return;
  }
  const auto settings = account.settings();
  std::string last_text;
  const auto whole_list = [&] {
    auto text = payouts::fetch_cloud_payouts_text(settings, account.token);
    benchmark::DoNotOptimize(text ? base::prewritten_json(*text) : Json());
    last_text = text ? std::move(*text) : std::string();
    return !last_text.empty();
  };
  // A page as its command answers it, with the count of all.
  std::string page_text;
  const auto page_at = [&](std::uint64_t offset) {
    return [&, offset] {
      auto page = payouts::fetch_cloud_payouts_page(settings, account.token, {offset, kPageRows});
      page_text = page ? std::move(page->items) : std::string();
      return page && page->total == rows;
    };
  };
  // Whether the page read last holds the rows of the whole list from `offset`.
  const auto holds_rows_from = [&](std::uint64_t offset) {
    const Json listed = Json::parse(last_text);
    const Json items = Json::parse(page_text);
    return items.size() == kPageRows &&
           std::equal(items.begin(), items.end(), listed.begin() + static_cast<long>(offset));
  };
  const std::uint64_t last = static_cast<std::uint64_t>(rows) - kPageRows;
  const std::uint64_t middle = static_cast<std::uint64_t>(rows) / 2;
  for (auto _ : state) {
    const auto whole = bench::timed(kWholeListRuns / 2, whole_list);
    const auto first = bench::timed(kPageRuns, page_at(0));
    // After the first page, whose count tells that it lies nearer the end.
    const auto last_page = bench::timed(kPageRuns, page_at(last));
    const bool last_right = last_page && holds_rows_from(last);
    // The page after one read before, from the middle of the list.
    const auto next = bench::timed(1, page_at(middle))
                          ? bench::timed(kPageRuns, page_at(middle + kPageRows))
                          : std::nullopt;
    const bool next_right = next && holds_rows_from(middle + kPageRows);
    const auto floor = bench::timed(kPageRuns, [&] { return account.read_one(); });
    if (!whole || !first || !last_right || !next_right || !floor ||
        Json::parse(last_text).size() != static_cast<std::size_t>(rows)) {
      state.SkipWithError("the list failed or is incomplete");
      return;
    }
    bench::report_figure(state, "whole_list", *whole);
    bench::report_figure(state, "first_page", *first);
    bench::report_figure(state, "last_page", *last_page);
    bench::report_figure(state, "next_page", *next);
    bench::report_figure(state, "floor", *floor);
    state.counters["whole_list_requests"] = account.requests_of(whole_list);
    state.counters["first_page_requests"] = account.requests_of(page_at(0));
    state.counters["last_page_requests"] = account.requests_of(page_at(last));
  }
}
BENCHMARK(BM_ListCloudPayouts)->Apply([](auto* figure) { bench::at_list_sizes(figure); });

void BM_CloudPeriodAnalytics(benchmark::State& state) {
  CloudAccount account(state.range(0));
  if (account.token.empty()) {
    state.SkipWithError("no session");
    return;
  }
  const auto settings = account.settings();
  // Payout i falls on day i % 600 from 2024-01-01, each of 1 €; June 2025 is days 517 to 546.
  std::int64_t month = 0;
  for (std::int64_t i = 1; i <= state.range(0); ++i) {
    month += i % 600 >= 517 && i % 600 <= 546 ? 100 : 0;
  }
  const auto compare = [&] {
    auto analytics =
        payouts::cloud_payout_period_analytics(settings, account.token, kJuneAgainstMay);
    return analytics && analytics->current_total_cents == month;
  };
  for (auto _ : state) {
    const auto compared = bench::timed(kWholeListRuns, compare);
    const auto floor = bench::timed(kPageRuns, [&] { return account.read_one(); });
    if (!compared || !floor) {
      state.SkipWithError("the comparison is wrong or failed");
      return;
    }
    bench::report_figure(state, "comparison", *compared);
    bench::report_figure(state, "floor", *floor);
    state.counters["requests"] = account.requests_of(compare);
  }
}
BENCHMARK(BM_CloudPeriodAnalytics)->Apply([](auto* figure) { bench::at_list_sizes(figure); });

}  // namespace

BENCHMARK_MAIN();
