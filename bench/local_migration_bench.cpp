// The move of local data into the cloud account at scale: 10,000 local payouts and 2,000
// confirmed local memories moved by the program in serve mode into the loopback hosted backend.
// Figures: the command's wall time, the requests the backend received, and the program's
// resident memory (before the move and its peak during it). Run it inside
// `dbus-run-session -- scripts/with-keyring`.
//   build/bench/local_migration_bench

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <string>

#include "base/json.hpp"
#include "cloud/auth_client.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "db/statement.hpp"
#include "support/child_process.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/migration_routes.hpp"
#include "support/serve_process.hpp"
#include "support/started_profile.hpp"

namespace {

using namespace mirevast;
using namespace std::chrono_literals;

constexpr const char* kEmail = "bench@example.test";
constexpr int kPayouts = 10'000;
constexpr int kMemories = 2'000;

// Distinct rows, so the duplicate test lets every one through.
std::string local_rows() {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(kPayouts) +
         ") INSERT INTO payouts (organization_id, scope, occurred_on, amount_cents, "
         "description) SELECT 1, 'local', date('2020-01-01', '+' || (i % 1500) || ' days'), "
         "i * 7, 'Auszahlung ' || i FROM n;"
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(kMemories) +
         ") INSERT INTO memories (type, content, source, validation_status, account_scope) "
         "SELECT 'fact', 'Erinnerung Nummer ' || i, 'chat', 'confirmed', 'local' FROM n;";
}

void BM_MigrateLocalData(benchmark::State& state) {
  testing::HostedBackend backend;
  backend.add_organization("org-bench", "Bench GmbH");
  backend.add_membership(backend.add_user({.email = kEmail, .password = "passwort-bench"}),
                         "org-bench");
  testing::serve_migration_targets(backend);

  testing::StartedProfile program;
  bool seeded = false;
  program.with_database([&](sqlite3* db) {
    seeded = db::execute_script(db, local_rows()).has_value() &&
             cloud::store_cloud_settings(
                 db, {true, backend.url(), backend.publishable_key(), backend.functions_url()})
                 .has_value();
  });
  auto session =
      cloud::parse_token_response(200, backend.session_for(kEmail).dump(), cloud::unix_now());
  if (!seeded || !session || !cloud::save_cloud_session(program.keyring(), *session)) {
    state.SkipWithError("could not prepare the profile");
    return;
  }

  const testing::ServeProcess served(program.profile());
  httplib::Client client("127.0.0.1", served.port());
  client.set_connection_timeout(10s);
  client.set_read_timeout(30min);
  const httplib::Headers auth{{"Authorization", "Bearer " + served.token()}};
  backend.clear_requests();
  const std::size_t idle_kib = testing::resident_kib(served.pid());

  for (auto _ : state) {
    const testing::ResidentPeak peak(served.pid());
    const auto started = std::chrono::steady_clock::now();
    const auto answer =
        client.Post("/ipc/migrate_local_data_to_cloud", auth, "{}", "application/json");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    if (!answer || answer->status != 200) {
      state.SkipWithError("the move failed");
      return;
    }
    const Json report = Json::parse(answer->body);
    if (report["payoutsMigrated"] != kPayouts || report["memoriesMigrated"] != kMemories) {
      state.SkipWithError(("incomplete move: " + answer->body).c_str());
      return;
    }
    state.counters["wall_s"] = seconds;
    state.counters["requests"] = static_cast<double>(backend.requests().size());
    state.counters["idle_rss_mib"] = static_cast<double>(idle_kib) / 1024.0;
    state.counters["peak_rss_mib"] = static_cast<double>(peak.kib()) / 1024.0;
  }
}
BENCHMARK(BM_MigrateLocalData)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
