// The networking lists at scale, at the row count each figure takes as its argument (10,000 and
// 100,000, and 50,000). Locally, the leads of one account in an encrypted database: list_leads as
// its command runs it (the account's scope, the query, the answer's JSON text and its carrier),
// whole and as the pages the networking page asks for (the first and the last 50 with the count
// of all, and the first 50 of one status); search_leads over 50,000 leads (a query found through
// the index of the searched columns, one found nowhere, one too short for it); and the rendering of
// a 900-character template (nanoseconds per call). In the cloud, list_cloud_leads signed in
// against the loopback hosted backend (1,000 rows a read) whole and as its first page, with the
// requests each sends. Every figure is the median wall and processor time in milliseconds,
// beside its floor: one lead read by its id locally, one request reading one row in the cloud.
//   build/bench/networking_bench

#include <benchmark/benchmark.h>

#include <string>

#include "base/json_text.hpp"
#include "business_diru/networking/outreach_template.hpp"
#include "cloud/auth_client.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "domains/networking/cloud_leads.hpp"
#include "domains/networking/draft_text.hpp"
#include "domains/networking/lead_operations.hpp"
#include "domains/networking/networking_store.hpp"
#include "figures.hpp"
#include "hosted_floor.hpp"
#include "local_database.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/networking_functions.hpp"
#include "timed_samples.hpp"

namespace {

using namespace mirevast;

constexpr int kLeads = 50'000;
constexpr int kSamples = 60;
constexpr int kPageRows = 50;
constexpr int kWholeListRuns = 10;

// Scores of the seven stages, names and user ids that differ per lead, created over two years.
std::string seed_rows(std::int64_t leads = kLeads) {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(leads) +
         ") INSERT INTO leads (organization_id, scope, platform, platform_user_id, display_name, "
         "status, ai_score, source_content_id, created_at) SELECT 1, 'local', CASE i % 2 WHEN 0 "
         "THEN 'tiktok' ELSE 'instagram' END, 'user' || printf('%05d', i), 'Kundin ' || i || ' "
         "Studio', CASE i % 7 WHEN 0 THEN 'new' WHEN 1 THEN 'review' WHEN 2 THEN 'contacted' WHEN "
         "3 "
         "THEN 'replied' WHEN 4 THEN 'follow_up' WHEN 5 THEN 'converted' ELSE 'archived' END, "
         "(i * 37) % 101, 'video-' || (i % 300), datetime('2024-01-01', '+' || (i % 730) || ' "
         "days') FROM n;";
}

void BM_ListLeads(benchmark::State& state) {
  const std::int64_t rows = state.range(0);
  auto pool = bench::migrated_pool("networking-bench", seed_rows(rows));
  if (!pool) {
    state.SkipWithError("could not seed the database");
    return;
  }
  runtime::AppState app;
  bench::sign_out(app, pool);
  const auto leads_page = [&](std::optional<std::string> status) {
    return [&app, status](const base::ListWindow& window) {
      return networking::list_leads_page(app, status, window);
    };
  };
  for (auto _ : state) {
    bench::report_list_figures(
        state, kWholeListRuns, rows, kPageRows,
        [&] { return networking::list_leads(app, std::nullopt); }, leads_page(std::nullopt),
        [&] {
          auto connection = pool->acquire();
          return connection && networking::get_lead(connection->get(), 1, "local").has_value();
        });
    std::optional<std::int64_t> counted;
    const auto of_status = bench::timed(kSamples, [&] {
      return bench::answer_page(leads_page("replied"), {0, kPageRows}, counted);
    });
    if (!of_status) {
      state.SkipWithError("the status page failed");
      return;
    }
    bench::report_figure(state, "status_page", *of_status);
  }
}
BENCHMARK(BM_ListLeads)->Apply([](auto* figure) { bench::at_list_sizes(figure, kLeads); });

// search_leads as its command runs it, with its answer's text: a query a hundred leads hold
// ("search"), one that none does ("miss"), and one of two characters, too short for the index
// ("short", which compares every lead), beside the floor: one lead read by its id.
void BM_SearchLeads(benchmark::State& state) {
  auto pool = bench::migrated_pool("networking-bench", seed_rows(state.range(0)));
  if (!pool) {
    state.SkipWithError("could not seed the database");
    return;
  }
  runtime::AppState app;
  bench::sign_out(app, pool);
  std::size_t found = 0;
  const auto searching = [&](std::string_view query) {
    return [&app, &found, query] {
      auto leads = networking::search_leads(app, query);
      if (!leads) {
        return false;
      }
      const Json answer = base::prewritten_json(*leads);
      benchmark::DoNotOptimize(answer);
      found = Json::parse(*leads).size();
      return true;
    };
  };
  for (auto _ : state) {
    const auto search = bench::timed(kSamples, searching("user001"));
    const std::size_t held = found;
    const auto miss = bench::timed(kSamples, searching("niemand%"));
    const auto shortest = bench::timed(kSamples / 4, searching("qz"));
    const auto floor = bench::timed(kSamples, [&] {
      auto connection = pool->acquire();
      return connection && networking::get_lead(connection->get(), 1, "local").has_value();
    });
    if (!search || !miss || !shortest || !floor || held != 100) {
      state.SkipWithError("the search failed or found other leads");
      return;
    }
    bench::report_figure(state, "search", *search);
    bench::report_figure(state, "miss", *miss);
    bench::report_figure(state, "short", *shortest);
    bench::report_figure(state, "floor", *floor);
    state.counters["found"] = static_cast<double>(held);
  }
}
BENCHMARK(BM_SearchLeads)->Arg(kLeads)->Iterations(1)->Unit(benchmark::kMillisecond);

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

constexpr const char* kEmail = "bench@example.test";

std::string hosted_leads(std::int64_t leads) {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(leads) +
         ") INSERT INTO networking_leads (id, organization_id, platform, platform_user_id, "
         "display_name, status, ai_score, created_at) SELECT 'lead-' || i, 'org-bench', "
         "'instagram', 'user' || i, 'Kundin ' || i, 'new', (i * 37) % 101, "
         "strftime('%Y-%m-%dT%H:%M:%fZ', 'now', '-' || (i % 730) || ' days') FROM n";
}

void BM_ListCloudLeads(benchmark::State& state) {
  const std::int64_t rows = state.range(0);
  testing::HostedBackend backend;
  backend.add_organization("org-bench", "Bench GmbH");
  backend.add_membership(backend.add_user({.email = kEmail, .password = "passwort-bench"}),
                         "org-bench");
  testing::serve_networking(backend);
  backend.execute(hosted_leads(rows));
  backend.set_max_rows(1000);
  auto pool = bench::migrated_pool("networking-cloud-bench");
  auto session =
      cloud::parse_token_response(200, backend.session_for(kEmail).dump(), cloud::unix_now());
  runtime::AppState app;
  bench::sign_out(app, pool);
  if (!pool || !session || !cloud::save_cloud_session(*app.secrets, *session)) {
    state.SkipWithError("could not sign in");
    return;
  }
  const cloud::CloudSettings settings{true, backend.url(), backend.publishable_key(),
                                      backend.functions_url()};
  auto connection = pool->acquire();
  if (!connection || !cloud::store_cloud_settings(connection->get(), settings)) {
    state.SkipWithError("could not store the settings");
    return;
  }
  std::size_t listed = 0;
  // As the command answers: the rows read whole, written as the text of their records.
  const auto whole_list = [&] {
    auto leads = networking::list_cloud_leads(app, std::nullopt);
    if (!leads || !*leads) {
      return false;
    }
    benchmark::DoNotOptimize(base::prewritten_json(networking::cloud_leads_json_text(**leads)));
    listed = (*leads)->size();
    return true;
  };
  const auto first_page = [&] {
    auto page = networking::list_cloud_leads_page(app, std::nullopt, {0, kPageRows});
    return page && *page && (*page)->total == rows;
  };
  const auto requests_of = [&](const auto& work) {
    backend.clear_requests();
    work();
    return static_cast<double>(backend.requests().size());
  };
  const std::string token(session->access_token.view());
  for (auto _ : state) {
    const auto whole = bench::timed(kWholeListRuns / 2, whole_list);
    const auto first = bench::timed(kSamples, first_page);
    const auto floor = bench::timed(
        kSamples, [&] { return bench::read_one_hosted_row(settings, token, "networking_leads"); });
    if (!whole || !first || !floor || listed != static_cast<std::size_t>(rows)) {
      state.SkipWithError("the list failed or is incomplete");
      return;
    }
    bench::report_figure(state, "whole_list", *whole);
    bench::report_figure(state, "first_page", *first);
    bench::report_figure(state, "floor", *floor);
    state.counters["whole_list_requests"] = requests_of(whole_list);
    state.counters["first_page_requests"] = requests_of(first_page);
  }
}
BENCHMARK(BM_ListCloudLeads)->Apply([](auto* figure) { bench::at_list_sizes(figure, kLeads); });

}  // namespace

BENCHMARK_MAIN();
