// Local invoices at scale in the development program, served on loopback and signed in against
// the loopback hosted backend: issuing one invoice with 10,000 of the account's invoices stored
// (median and 99th percentile per call, in milliseconds), and the invoice list with the payment
// state of N invoices and 3 N payments (the argument: 10,000 and 100,000 served, up to 1,000,000
// in process; per call, in milliseconds). The served figures
// are real POSTs to the program, so they hold the request's way in and out; the list is also
// measured in process on a pooled connection to an encrypted database of the same rows (reads,
// payment state, JSON text), which is the list's own cost without the answer's 7 MB on the
// loopback connection. The served list
// is paired with the floor of the same run: the round trip of a trivial command; both also as
// the program's processor time per call.
//   build/bench/invoices_bench --benchmark_filter='Payments.*/10000/'

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "base/json_text.hpp"
#include "cloud/auth_client.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "db/statement.hpp"
#include "domains/invoicing/invoice_lists.hpp"
#include "domains/invoicing/invoice_settings.hpp"
#include "domains/invoicing/invoice_store.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/serve_process.hpp"
#include "support/started_profile.hpp"

#include "figures.hpp"
#include "seeded_pool.hpp"

namespace {

using mirevast::bench::process_cpu_us;

using namespace mirevast;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kEmail = "bench@example.test";
constexpr const char* kScope = "cloud:org-bench";
constexpr int kStoredInvoices = 10'000;  // beside which one is issued
constexpr int kPaymentsPerInvoice = 3;
constexpr int kSamples = 200;

// Invoices of the account numbered 2025-00001 on, two items each; three payments each when
// asked, so a third of the invoices is paid, a third partly and a third overdue or open.
std::string seeded_rows(std::int64_t invoices, bool with_payments) {
  const std::string n =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
      std::to_string(invoices) + ") ";
  std::string sql =
      n +
      "INSERT INTO invoices (id, organization_id, invoice_number, issued_on, customer_name, "
      "customer_address, subtotal_cents, tax_cents, total_cents, status, scope, due_on, "
      "agent_operation_id) SELECT i, 1, printf('2025-%05d', i), date('2025-01-01', '+' || (i % "
      "300) || ' days'), 'Kunde ' || i, 'Straße ' || i, 10000, 1900, 11900, 'issued', "
      "'" +
      std::string(kScope) +
      "', date('2025-01-15', '+' || (i % 300) || ' days'), 'seed-' || i FROM n;" + n +
      "INSERT INTO invoice_items (invoice_id, description, quantity, unit_price_cents, "
      "line_total_cents, tax_rate_bp) SELECT i, 'Beratung', 2, 5000, 10000, 1900 FROM n;";
  if (with_payments) {
    sql += "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(invoices * kPaymentsPerInvoice) +
           ") INSERT INTO invoice_payments (invoice_id, paid_on, amount_cents, method) SELECT "
           "1 + (i - 1) / 3, '2025-06-01', CASE (i - 1) / 3 % 3 WHEN 0 THEN 4000 WHEN 1 THEN "
           "1000 ELSE 0 END + 1, 'bank_transfer' FROM n;";
  }
  return sql;
}

std::string new_invoice(int i) {
  return Json{{"customerName", "Bench Kunde " + std::to_string(i)},
              {"customerAddress", "Hauptstraße 1\n12345 Berlin"},
              {"issuedOn", "2025-11-20"},
              {"taxRateBp", 1900},
              {"items", Json::parse(R"([["Beratung", 3, 1250, 1900], ["Porto", 1, 150, 700]])")},
              {"currency", "EUR"}}
      .dump();
}

struct Spread {
  double median_ms;
  double p99_ms;
};

Spread spread_of(std::vector<double> millis) {
  std::ranges::sort(millis);
  return {millis[millis.size() / 2], millis[millis.size() * 99 / 100]};
}

// The kernel counts another process's time in 10 ms ticks: per call only the mean of many calls
// is finer than a tick, where their median is a whole number of ticks.
double mean_of(const std::vector<double>& millis) {
  return std::accumulate(millis.begin(), millis.end(), 0.0) / static_cast<double>(millis.size());
}

// The issuer no invoice is booked without.
invoicing::InvoiceSettings bench_issuer() {
  invoicing::InvoiceSettings settings;
  settings.issuer_name = "Bench GmbH";
  settings.issuer_address = "Hafenweg 2";
  settings.issuer_postal_code = "20095";
  settings.issuer_city = "Hamburg";
  settings.issuer_tax_number = "12/345/67890";
  return settings;
}

// A development program with the seeded rows and the issuer, signed in as a member of
// org-bench, serving.
class ServedProgram {
 public:
  ServedProgram(std::int64_t invoices, bool with_payments)
      : program_(testing::Program::development) {
    backend_.add_organization("org-bench", "Bench GmbH");
    backend_.add_membership(backend_.add_user({.email = kEmail, .password = "passwort-bench"}),
                            "org-bench");
    program_.with_database([&](sqlite3* db) {
      seeded_ = db::execute_script(db, seeded_rows(invoices, with_payments)).has_value() &&
                cloud::store_cloud_settings(db, {true, backend_.url(), backend_.publishable_key(),
                                                 backend_.functions_url()})
                    .has_value() &&
                invoicing::store_invoice_settings(db, bench_issuer()).has_value();
    });
    auto session =
        cloud::parse_token_response(200, backend_.session_for(kEmail).dump(), cloud::unix_now());
    seeded_ = seeded_ && session && cloud::save_cloud_session(program_.keyring(), *session);
    if (seeded_) {
      served_.emplace(program_.profile());
      client_.emplace("127.0.0.1", served_->port());
      client_->set_read_timeout(60s);
      // The page's browser asks for a compressed answer; the figure is the command's own.
      client_->set_decompress(false);
      auth_ = {{"Authorization", "Bearer " + served_->token()}};
    }
  }

  bool ready() const { return seeded_; }

  // The program's processor time so far, in milliseconds.
  double cpu_ms() const { return process_cpu_us(served_->pid()) / 1000.0; }

  // Work on a connection of its own to the served program's database.
  void with_database(const std::function<void(sqlite3*)>& work) const {
    program_.with_database(work);
  }

  // The call's time in milliseconds; negative when it failed.
  double post(const std::string& command, const std::string& body, std::string* answer) {
    const auto started = Clock::now();
    const auto reply = client_->Post("/ipc/" + command, auth_, body, "application/json");
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    if (answer != nullptr) {
      *answer = reply ? reply->body : httplib::to_string(reply.error());
    }
    if (!reply || reply->status != 200) {
      return -1;
    }
    return ms;
  }

 private:
  testing::HostedBackend backend_;
  testing::StartedProfile program_;
  bool seeded_ = false;
  std::optional<testing::ServeProcess> served_;
  std::optional<httplib::Client> client_;
  httplib::Headers auth_;
};

void BM_CreateInvoiceAmongTenThousand(benchmark::State& state) {
  ServedProgram served(kStoredInvoices, false);
  if (!served.ready()) {
    state.SkipWithError("could not prepare the profile");
    return;
  }
  for (auto _ : state) {
    std::vector<double> millis;
    std::string answer;
    for (int i = 0; i < kSamples; ++i) {
      const double ms = served.post("create_invoice", new_invoice(i), &answer);
      if (ms < 0) {
        state.SkipWithError(("create_invoice failed: " + answer).c_str());
        return;
      }
      millis.push_back(ms);
    }
    if (Json::parse(answer)["invoiceNumber"] !=
        "2025-" + std::to_string(kStoredInvoices + kSamples)) {
      state.SkipWithError(("unexpected number: " + answer).c_str());
      return;
    }
    const Spread figures = spread_of(millis);
    state.counters["median_ms"] = figures.median_ms;
    state.counters["p99_ms"] = figures.p99_ms;
  }
}
BENCHMARK(BM_CreateInvoiceAmongTenThousand)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ListInvoicesWithPaymentsServed(benchmark::State& state) {
  ServedProgram served(state.range(0), true);
  if (!served.ready()) {
    state.SkipWithError("could not prepare the profile");
    return;
  }
  std::string answer;
  std::vector<double> floor;
  std::vector<double> cpu;
  std::vector<double> floor_cpu;
  for (auto _ : state) {
    const double started = served.cpu_ms();
    const double ms = served.post("list_invoices_with_payments", "{}", &answer);
    if (ms < 0) {
      state.SkipWithError("list_invoices_with_payments failed");
      return;
    }
    state.SetIterationTime(ms / 1000.0);
    const double listed = served.cpu_ms();
    floor.push_back(served.post("is_local_backend_test_build", "{}", nullptr));
    cpu.push_back(listed - started);
    floor_cpu.push_back(served.cpu_ms() - listed);
  }
  state.counters["floor_ms"] = spread_of(floor).median_ms;
  // The program's own processor time per call, which a loaded machine does not stretch.
  state.counters["cpu_ms"] = mean_of(cpu);
  state.counters["floor_cpu_ms"] = mean_of(floor_cpu);
  const Json listed = Json::parse(answer);
  if (listed.size() != static_cast<std::size_t>(state.range(0))) {
    state.SkipWithError("the list is incomplete");
    return;
  }
  state.counters["answer_kib"] = static_cast<double>(answer.size()) / 1024.0;
}
BENCHMARK(BM_ListInvoicesWithPaymentsServed)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The list's own cost on a connection of the program's pool (the program's connection settings):
// the two reads, the payment state and the answer's carrier of the JSON text.
void BM_ListInvoicesWithPaymentsInProcess(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "invoices-bench-XXXXXX").string();
  const std::filesystem::path dir(mkdtemp(pattern.data()));
  auto pool = bench::removing_folder(
      bench::seeded_pool(dir / "invoices.db", seeded_rows(state.range(0), true)), dir);
  if (!pool) {
    state.SkipWithError("could not prepare the database");
    return;
  }
  std::size_t size = 0;
  std::vector<double> cpu;
  for (auto _ : state) {
    const auto started = Clock::now();
    const double cpu_started = bench::thread_cpu_us();
    auto connection = pool->acquire();
    if (!connection) {
      state.SkipWithError("no connection");
      return;
    }
    const auto invoices = invoicing::list_written_invoices(connection->get(), kScope);
    const auto totals = invoicing::paid_totals_by_invoice(connection->get(), kScope);
    if (!invoices || !totals || invoices->size() != static_cast<std::size_t>(state.range(0))) {
      state.SkipWithError("the list could not be read");
      return;
    }
    size = base::prewritten_text(
               invoicing::invoices_with_payments_json(*invoices, *totals, "2025-06-15"))
               .size();
    cpu.push_back((bench::thread_cpu_us() - cpu_started) / 1000.0);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
  }
  state.counters["cpu_ms"] = spread_of(cpu).median_ms;
  state.counters["answer_kib"] = static_cast<double>(size) / 1024.0;
}
BENCHMARK(BM_ListInvoicesWithPaymentsInProcess)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
