// The local networking lists at scale, and the template renderer. 50,000 leads of one account
// in an encrypted database; figures: list_leads and search_leads as their commands run them
// (the account's scope, the query, the answer's JSON text and its carrier), median and 99th
// percentile in milliseconds, wall and processor time, and the rendering of a 900-character
// template (nanoseconds per call). Then list_cloud_leads signed in against the loopback hosted
// backend holding 5,000 leads of the organisation: the whole body (settings, session,
// organisation, every page, the answer's JSON), median and 99th percentile in milliseconds, and
// the requests one call sends.
//   build/bench/networking_bench

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "base/json_list.hpp"
#include "base/json_text.hpp"
#include "business_diru/networking/outreach_template.hpp"
#include "cloud/auth_client.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "domains/networking/cloud_leads.hpp"
#include "domains/networking/draft_text.hpp"
#include "domains/networking/lead_operations.hpp"
#include "figures.hpp"
#include "local_database.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/networking_functions.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

constexpr int kLeads = 50'000;
constexpr int kSamples = 60;

// Scores of the seven stages, names and user ids that differ per lead, created over two years.
std::string seed_rows() {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(kLeads) +
         ") INSERT INTO leads (organization_id, scope, platform, platform_user_id, display_name, "
         "status, ai_score, source_content_id, created_at) SELECT 1, 'local', CASE i % 2 WHEN 0 "
         "THEN 'tiktok' ELSE 'instagram' END, 'user' || printf('%05d', i), 'Kundin ' || i || ' "
         "Studio', CASE i % 7 WHEN 0 THEN 'new' WHEN 1 THEN 'review' WHEN 2 THEN 'contacted' WHEN "
         "3 "
         "THEN 'replied' WHEN 4 THEN 'follow_up' WHEN 5 THEN 'converted' ELSE 'archived' END, "
         "(i * 37) % 101, 'video-' || (i % 300), datetime('2024-01-01', '+' || (i % 730) || ' "
         "days') FROM n;";
}

// The whole call, and the text of its answer alone; wall and processor time.
template <typename Work>
void report_spread(benchmark::State& state, Work work) {
  std::vector<double> whole;
  std::vector<double> reads;
  std::vector<double> cpu;
  std::string text;
  for (int i = 0; i < kSamples; ++i) {
    const auto started = Clock::now();
    const double cpu_started = bench::thread_cpu_us();
    auto leads = work(i);
    if (!leads) {
      state.SkipWithError("the command failed");
      return;
    }
    const auto read = Clock::now();
    const Json answer = base::prewritten_json(*leads);
    benchmark::DoNotOptimize(answer);
    cpu.push_back((bench::thread_cpu_us() - cpu_started) / 1000.0);
    whole.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
    reads.push_back(std::chrono::duration<double, std::milli>(read - started).count());
    text = std::move(*leads);
  }
  state.counters["leads"] = static_cast<double>(Json::parse(text).size());
  state.counters["median_ms"] = bench::percentile(whole, 50);
  state.counters["p99_ms"] = bench::percentile(whole, 99);
  state.counters["read_median_ms"] = bench::percentile(reads, 50);
  state.counters["cpu_median_ms"] = bench::percentile(cpu, 50);
  state.counters["cpu_p99_ms"] = bench::percentile(cpu, 99);
}

void BM_ListLeads(benchmark::State& state) {
  auto pool = bench::migrated_pool("networking-bench", seed_rows());
  if (!pool) {
    state.SkipWithError("could not seed the database");
    return;
  }
  runtime::AppState app;
  bench::sign_out(app, pool);
  for (auto _ : state) {
    report_spread(state, [&](int) { return networking::list_leads(app, std::nullopt); });
  }
}
BENCHMARK(BM_ListLeads)->Iterations(1)->Unit(benchmark::kMillisecond);

// A query that a few hundred leads hold, and one that none does (every row compared).
void BM_SearchLeads(benchmark::State& state) {
  auto pool = bench::migrated_pool("networking-bench", seed_rows());
  if (!pool) {
    state.SkipWithError("could not seed the database");
    return;
  }
  runtime::AppState app;
  bench::sign_out(app, pool);
  const std::string query = state.range(0) == 0 ? "user001" : "niemand%";
  for (auto _ : state) {
    report_spread(state, [&](int) { return networking::search_leads(app, query); });
  }
}
BENCHMARK(BM_SearchLeads)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RenderTemplate(benchmark::State& state) {
  std::string text;
  while (text.size() < 900) {
    text += "Hallo {name}, ich habe dein Profil {username} auf {platform} gesehen [Name]. ";
  }
  text.resize(900);
  const business::TemplateValues values =
      networking::lead_template_values("Anna Beispiel", "anna.k", "tiktok");
  for (auto _ : state) {
    benchmark::DoNotOptimize(business::render_outreach_template(text, values));
  }
  state.counters["chars"] = static_cast<double>(text.size());
}
BENCHMARK(BM_RenderTemplate)->Unit(benchmark::kNanosecond);

constexpr int kCloudLeads = 5'000;
constexpr int kCloudSamples = 30;
constexpr const char* kEmail = "bench@example.test";

std::string hosted_leads() {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(kCloudLeads) +
         ") INSERT INTO networking_leads (id, organization_id, platform, platform_user_id, "
         "display_name, status, ai_score, created_at) SELECT 'lead-' || i, 'org-bench', "
         "'instagram', 'user' || i, 'Kundin ' || i, 'new', (i * 37) % 101, "
         "strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || (i % 730) || ' days') FROM n";
}

void BM_ListCloudLeads(benchmark::State& state) {
  testing::HostedBackend backend;
  backend.add_organization("org-bench", "Bench GmbH");
  backend.add_membership(backend.add_user({.email = kEmail, .password = "passwort-bench"}),
                         "org-bench");
  testing::serve_networking(backend);
  backend.execute(hosted_leads());
  auto pool = bench::migrated_pool("networking-cloud-bench");
  auto session =
      cloud::parse_token_response(200, backend.session_for(kEmail).dump(), cloud::unix_now());
  runtime::AppState app;
  bench::sign_out(app, pool);
  if (!pool || !session || !cloud::save_cloud_session(*app.secrets, *session)) {
    state.SkipWithError("could not sign in");
    return;
  }
  auto connection = pool->acquire();
  if (!connection || !cloud::store_cloud_settings(connection->get(),
                                                  {true, backend.url(), backend.publishable_key(),
                                                   backend.functions_url()})) {
    state.SkipWithError("could not store the settings");
    return;
  }
  for (auto _ : state) {
    std::vector<double> whole;
    std::size_t answered = 0;
    std::size_t requests = 0;
    for (int i = 0; i < kCloudSamples; ++i) {
      backend.clear_requests();
      const auto started = Clock::now();
      auto leads = networking::list_cloud_leads(app, std::nullopt);
      if (!leads || !*leads) {
        state.SkipWithError("the command failed");
        return;
      }
      const Json answer = json_list(**leads, networking::cloud_lead_json);
      benchmark::DoNotOptimize(answer);
      whole.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
      answered = answer.size();
      requests = backend.requests().size();
    }
    state.counters["leads"] = static_cast<double>(answered);
    state.counters["requests"] = static_cast<double>(requests);
    state.counters["median_ms"] = bench::percentile(whole, 50);
    state.counters["p99_ms"] = bench::percentile(whole, 99);
  }
}
BENCHMARK(BM_ListCloudLeads)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
