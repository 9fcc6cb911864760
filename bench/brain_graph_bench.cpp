// The brain graph against the loopback hosted backend, signed in. The hub list (the twenty
// hubs' counts): median and 99th percentile of 50 calls in milliseconds, its processor time
// and the requests one call sends. The constellation over twenty hubs of 120 nodes each (the
// nineteen listable hubs hold 2,280, the relationships hub its 2,000 active edges): wall and
// processor time per call, the requests it sends, this process's peak resident memory after the
// calls, and the size of the answer's JSON. One hub of 10,000 and of 100,000 entries as the
// brain page lists it: the 500 entries it used to ask for at once, and its first page of 20 with
// the hub's total. All beside their floor: one count request.
//   build/bench/brain_graph_bench

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/json_text.hpp"
#include "cloud/auth_client.hpp"
#include "domains/brain/brain_cloud.hpp"
#include "domains/brain/constellation.hpp"
#include "domains/brain/hub_catalogue.hpp"
#include "domains/brain/hub_summaries.hpp"
#include "domains/brain/node_listing.hpp"
#include "figures.hpp"
#include "support/hosted/brain_functions.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "timed_samples.hpp"

namespace {

using namespace mirevast;

constexpr int kSamples = 50;
constexpr int kNodesPerHub = 120;
constexpr int kEdges = 2'000;
constexpr const char* kEmail = "bench@example.test";

std::string numbers(int count) {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(count) + ") ";
}

double peak_rss_mib() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) {
      return std::stod(line.substr(6)) / 1024.0;
    }
  }
  return 0;
}

struct SignedIn {
  testing::HostedBackend backend;
  brain::BrainCloudContext context;
};

// Every hub but the relationships hub holds 120 knowledge nodes of its domain; 2,000 active
// edges join them.
void seed_graph(testing::HostedBackend& backend) {
  testing::serve_brain_graph(backend);
  for (const brain::BrainHub& hub : brain::brain_hubs()) {
    if (hub.source == brain::HubSource::edges) {
      continue;
    }
    backend.execute(numbers(kNodesPerHub) +
                    "INSERT INTO knowledge_nodes (id, organization_id, domain, node_type, label) "
                    "SELECT '" +
                    std::string(hub.name) + "-' || i, 'org-bench', '" + std::string(hub.name) +
                    "', 'Fact', 'Knoten ' || i FROM n");
  }
  backend.execute(numbers(kEdges) +
                  "INSERT INTO knowledge_edges (id, organization_id, from_node_id, to_node_id, "
                  "relation_type) SELECT 'e' || i, 'org-bench', 'people-' || (i % 120 + 1), "
                  "'knowledge-' || ((i * 7) % 120 + 1), 'RELATED_TO' FROM n");
}

std::optional<brain::BrainCloudContext> sign_in(testing::HostedBackend& backend) {
  backend.add_organization("org-bench", "Bench GmbH");
  backend.add_membership(backend.add_user({.email = kEmail, .password = "passwort-bench"}),
                         "org-bench");
  const auto session =
      cloud::parse_token_response(200, backend.session_for(kEmail).dump(), cloud::unix_now());
  if (!session) {
    return std::nullopt;
  }
  return brain::BrainCloudContext{
      {true, backend.url(), backend.publishable_key(), backend.functions_url()},
      std::string(session->access_token.view())};
}

// The floor: one exact count of the organisation's active edges.
bool count_once(const brain::BrainCloudContext& context) {
  return brain::count_cloud_rows(context, "org-bench", "knowledge_edges", "status=eq.active")
      .has_value();
}

void BM_BrainListHubs(benchmark::State& state) {
  testing::HostedBackend backend;
  const auto context = sign_in(backend);
  if (!context) {
    state.SkipWithError("no session");
    return;
  }
  seed_graph(backend);
  const auto list_hubs = [&] {
    const auto hubs = brain::list_hub_summaries(*context);
    return hubs && hubs->size() == 20;
  };
  for (auto _ : state) {
    const auto listed = bench::timed(kSamples, list_hubs);
    const auto floor = bench::timed(kSamples, [&] { return count_once(*context); });
    if (!listed || !floor) {
      state.SkipWithError("the hub list failed");
      return;
    }
    bench::report_figure(state, "hubs", *listed);
    state.counters["hubs_p99_ms"] = bench::percentile(listed->wall_ms, 99);
    bench::report_figure(state, "floor", *floor);
    backend.clear_requests();
    list_hubs();
    state.counters["requests"] = static_cast<double>(backend.requests().size());
  }
}
BENCHMARK(BM_BrainListHubs)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BrainConstellation(benchmark::State& state) {
  testing::HostedBackend backend;
  const auto context = sign_in(backend);
  if (!context) {
    state.SkipWithError("no session");
    return;
  }
  seed_graph(backend);
  std::size_t bytes = 0;
  std::size_t nodes = 0;
  std::size_t edges = 0;
  const auto build = [&] {
    const auto constellation = brain::build_constellation(*context);
    if (!constellation) {
      return false;
    }
    bytes = base::json_text_of(brain::constellation_json(*constellation)).size();
    nodes = constellation->nodes.size();
    edges = constellation->edges.size();
    return true;
  };
  for (auto _ : state) {
    const auto built = bench::timed(5, build);
    const auto floor = bench::timed(kSamples, [&] { return count_once(*context); });
    if (!built || !floor) {
      state.SkipWithError("the constellation failed");
      return;
    }
    bench::report_figure(state, "constellation", *built);
    bench::report_figure(state, "floor", *floor);
    backend.clear_requests();
    build();
    state.counters["requests"] = static_cast<double>(backend.requests().size());
    state.counters["nodes"] = static_cast<double>(nodes);
    state.counters["edges"] = static_cast<double>(edges);
    state.counters["answer_bytes"] = static_cast<double>(bytes);
    state.counters["peak_rss_mib"] = peak_rss_mib();
  }
}
BENCHMARK(BM_BrainConstellation)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_BrainHubPage(benchmark::State& state) {
  testing::HostedBackend backend;
  const auto context = sign_in(backend);
  if (!context) {
    state.SkipWithError("no session");
    return;
  }
  testing::serve_brain_graph(backend);
  const auto entries = state.range(0);
  backend.execute(numbers(static_cast<int>(entries)) +
                  "INSERT INTO knowledge_nodes (id, organization_id, domain, node_type, label, "
                  "created_at) SELECT 'people-' || i, 'org-bench', 'people', 'Fact', 'Knoten ' || "
                  "i, datetime('2025-01-01', '+' || i || ' seconds') FROM n");
  std::int64_t total = 0;
  for (auto _ : state) {
    const auto at_once = bench::timed(10, [&] {
      const auto nodes = brain::list_cloud_brain_nodes(*context, "people", std::nullopt, 500, 0);
      return nodes && nodes->size() == 500;
    });
    const auto first = bench::timed(10, [&] {
      const auto page =
          brain::list_cloud_brain_node_page(*context, "people", std::nullopt, {.limit = 20});
      total = page ? page->total : 0;
      return page && page->nodes.size() == 20;
    });
    const auto floor = bench::timed(kSamples, [&] { return count_once(*context); });
    if (!at_once || !first || !floor || total != entries) {
      state.SkipWithError("the hub's entries failed or miscounted");
      return;
    }
    bench::report_figure(state, "page_of_500", *at_once);
    bench::report_figure(state, "first_page_of_20", *first);
    bench::report_figure(state, "floor", *floor);
  }
}
BENCHMARK(BM_BrainHubPage)->Arg(10'000)->Arg(100'000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
