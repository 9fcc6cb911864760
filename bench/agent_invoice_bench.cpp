// An approved invoice_create of the agent, end to end against the loopback hosted backend: the
// money-write guard, the write intent opened and settled on the encrypted database, the
// organisation lookup, the look for an earlier invoice of the operation and the creation. Wall
// time per call (median and 99th percentile over 200 calls, in milliseconds) and the requests
// the backend received per call, beside the floor of the same run: one hosted read of the
// organisation's invoices.
//   build/bench/agent_invoice_bench

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/all_tools.hpp"
#include "assistant/agent/calls/agent_executor.hpp"
#include "cloud/auth_client.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "db/cipher/key.hpp"
#include "db/migrations.hpp"
#include "db/pool.hpp"
#include "domains/invoicing/cloud/cloud_invoice_reads.hpp"
#include "domains/invoicing/invoice_settings.hpp"
#include "runtime/app_state.hpp"
#include "support/hosted/commerce_functions.hpp"
#include "support/hosted/hosted_backend.hpp"

#include "figures.hpp"

namespace {

using namespace mirevast;
using mirevast::bench::percentile;
using Clock = std::chrono::steady_clock;

constexpr const char* kEmail = "bench@example.test";
constexpr const char* kPassword = "bench-passwort";
// The request total is divided by this count, so the inner loop has to run exactly this often.
constexpr int kCalls = 200;

// Holds the account's secrets in process memory, so that saving the cloud session touches no
// system keyring. What it holds is gone once the last owner of the shared pointer lets go.
class KeptSecrets : public platform::SecretStore {
 protected:
  platform::StoreResult<std::optional<platform::SecretText>> read_entry(
      std::string_view entry) override {
    const auto found = entries_.find(std::string(entry));
    if (found == entries_.end()) {
      // An entry that was never written is a successful read with an empty optional, not a store
      // error.
      return std::nullopt;
    }
    return platform::SecretText(found->second);
  }
  platform::StoreResult<void> write_entry(std::string_view entry,
                                          const platform::SecretText& secret) override {
    // Writing under a name that is already taken replaces the earlier secret.
    entries_[std::string(entry)] = std::string(secret.view());
    return {};
  }
  platform::StoreResult<void> erase_entry(std::string_view entry) override {
    // Erasing a name that is not there counts as success too.
    entries_.erase(std::string(entry));
    return {};
  }

 private:
  std::map<std::string, std::string> entries_;
};

// Gives the benchmark a migrated database that already holds the cloud and invoice settings. When
// opening, acquiring, migrating or storing fails it returns a null pointer, which the caller turns
// into a skipped run. The migrations come first because the settings are stored over the same
// connection, in the database they set up.
std::shared_ptr<db::Pool> prepared_pool(const testing::HostedBackend& backend) {
  // mkdtemp writes the chosen name over the six X's, so the pattern has to be a string of its own
  // that can be changed.
  std::string pattern =
      (std::filesystem::temp_directory_path() / "agent-invoice-bench-XXXXXX").string();
  const std::filesystem::path dir(mkdtemp(pattern.data()));
  auto key =
      db::cipher::Key::parse("x'603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4'");
  auto pool = db::Pool::open(dir / "agent.db", *key);
  if (!pool) {
    return nullptr;
  }
  auto connection = (*pool)->acquire();
  if (!connection || !db::run_migrations(connection->get())) {
    return nullptr;
  }
  invoicing::InvoiceSettings settings;
  settings.issuer_name = "Bench GmbH";
  // These are the same four values the benchmark puts into its own CloudSettings for the floor
  // read, so both measurements reach the same backend. The invoice settings are stored only when
  // the cloud settings went in.
  if (!cloud::store_cloud_settings(
          connection->get(),
          {true, backend.url(), backend.publishable_key(), backend.functions_url()}) ||
      !invoicing::store_invoice_settings(connection->get(), settings)) {
    return nullptr;
  }
  return *pool;
}

// Each call number gives another customer, \"Kunde 0\" to \"Kunde 199\", while the rest stays the
// same so that the calls are comparable: two units at 5,000 cents, 10,000 cents in all. The extra
// pair of braces around the item makes \"items\" a list holding one object; without it, \"items\"
// would be that object itself.
Json invoice_arguments(int call) {
  return {{"customer_name", "Kunde " + std::to_string(call)},
          {"issued_on", "2025-03-20"},
          {"tax_rate_bp", 1900},
          {"currency", "EUR"},
          {"items", {{{"description", "Beratung"}, {"quantity", 2}, {"unit_price_cents", 5000}}}}};
}

// Converting to a duration counted in double keeps the fraction: 1,500 microseconds give 1.5,
// where whole milliseconds would give 1.
double millis(Clock::duration elapsed) {
  return std::chrono::duration<double, std::milli>(elapsed).count();
}

// Prepares the account once, then alternates a timed creation with a timed floor read, so that
// both series meet the same state of machine and backend. The first call or read that fails ends
// the run before any counter is set.
void BM_ApprovedInvoiceCreate(benchmark::State& state) {
  const tools::ToolRegistry tools = app::all_tools();
  testing::HostedBackend backend;
  testing::serve_commerce_invoices(backend);
  backend.add_organization("org-bench", "Bench GmbH");
  backend.add_membership(backend.add_user({.email = kEmail, .password = kPassword}), "org-bench");
  runtime::AppState app;
  app.pool = prepared_pool(backend);
  app.secrets = std::make_shared<KeptSecrets>();
  // The token reply is handed straight to the parser, with status 200 and the current time,
  // instead of being fetched by a sign-in request.
  auto session =
      cloud::parse_token_response(200, backend.session_for(kEmail).dump(), cloud::unix_now());
  // The order matters: the session is dereferenced only after the check that it was parsed.
  if (!app.pool || !session || !cloud::save_cloud_session(*app.secrets, *session)) {
    state.SkipWithError("could not prepare the account");
    return;
  }
  const cloud::CloudSettings settings{true, backend.url(), backend.publishable_key(),
                                      backend.functions_url()};
  const agent::AgentExecutor executor(app, tools);
  for (auto _ : state) {
    std::vector<double> wall;
    std::vector<double> floor;
    std::size_t requests = 0;
    for (int call = 0; call < kCalls; ++call) {
      // Every call carries an operation id of its own, \"op-bench-0\" to \"op-bench-199\". With a
      // repeated id, the look for an earlier invoice of the operation could find one, and the
      // creation would no longer be what is measured.
      const agent::AcceptedCall accepted{"op-bench-" + std::to_string(call), "call-1",
                                         invoice_arguments(call), tools.find_tool("invoice_create"),
                                         true};
      // Drops the requests of the previous pass, its floor read among them, before the clock
      // starts. What is counted below then belongs to this call alone.
      backend.clear_requests();
      const auto started = Clock::now();
      const agent::ToolOutcome outcome = executor.execute(accepted);
      wall.push_back(millis(Clock::now() - started));
      // Counted after the time is taken, so that the counting is not part of it, and before the
      // floor read adds its own request.
      requests += backend.requests().size();
      if (outcome.status != agent::OutcomeStatus::ok) {
        state.SkipWithError(outcome.message.c_str());
        return;
      }
      const auto read_started = Clock::now();
      if (!invoicing::fetch_cloud_invoice_page(settings, session->access_token.view(), 1)) {
        state.SkipWithError("the floor's read failed");
        return;
      }
      floor.push_back(millis(Clock::now() - read_started));
    }
    state.counters["wall_median_ms"] = percentile(wall, 50);
    state.counters["wall_p99_ms"] = percentile(wall, 99);
    // The cast keeps fractions: 900 requests over 200 calls would show as 4.5, not 4.
    state.counters["requests_per_call"] = static_cast<double>(requests) / kCalls;
    state.counters["floor_read_median_ms"] = percentile(floor, 50);
  }
}
// One iteration already holds all the calls and floor reads, so the time the library prints is
// that of the whole series; the figures per call are in the counters.
BENCHMARK(BM_ApprovedInvoiceCreate)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
