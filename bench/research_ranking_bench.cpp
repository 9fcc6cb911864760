// The ranking board's round trip against the loopback stand-in (one page of 25 through the
// client: body written, request sent, reply read strictly), and the strict reading of a 1 MiB
// research reply, alone and with its transfer. Counters in microseconds.
//   build/bench/research_ranking_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "cloud/hosted_rows.hpp"
#include "domains/ranking/ranking_cloud.hpp"
#include "domains/research/research_cloud.hpp"
#include "figures.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/research_functions.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kCalls = 2000;

double micros(Clock::duration elapsed) {
  return std::chrono::duration<double, std::micro>(elapsed).count();
}

struct Signed {
  testing::HostedBackend backend;
  std::shared_ptr<testing::ResearchFunctions> functions =
      testing::ResearchFunctions::serve(backend, {.accounts = 500});
  std::string token;
  cloud::CloudSettings settings;

  Signed() {
    backend.add_user({.email = "bench@example.test", .password = "p"});
    token = backend.session_for("bench@example.test")["access_token"].get<std::string>();
    settings = {true, backend.url(), backend.publishable_key(), backend.functions_url()};
  }
};

// A reply of about 1 MiB: results with a passage of 1 KiB each.
std::string research_reply() {
  Json results = Json::array();
  const std::string passage(1000, 'x');
  while (results.dump().size() < 1024 * 1024) {
    results.push_back({{"url", "https://example.test/" + std::to_string(results.size())},
                       {"title", "Treffer"},
                       {"publishedDate", nullptr},
                       {"snippet", passage}});
  }
  return Json{{"results", results}}.dump();
}

void BM_RankingBoardRoundTrip(benchmark::State& state) {
  Signed bench;
  const ranking::BoardQuery query{"current", std::nullopt, std::nullopt, 25, 25};
  std::vector<double> times;
  times.reserve(kCalls);
  for (auto _ : state) {
    for (std::size_t call = 0; call < kCalls; ++call) {
      const auto started = Clock::now();
      const auto page = ranking::fetch_ranking_board(bench.settings, bench.token, query);
      times.push_back(micros(Clock::now() - started));
      if (!page || page->entries.size() != 25) {
        state.SkipWithError("a board read failed");
        return;
      }
    }
  }
  state.counters["p50_us"] = bench::percentile(times, 50);
  state.counters["p99_us"] = bench::percentile(times, 99);
}
BENCHMARK(BM_RankingBoardRoundTrip)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ResearchReplyStrictRead(benchmark::State& state) {
  const std::string body = research_reply();
  std::size_t results = 0;
  for (auto _ : state) {
    auto value = cloud::read_answer_json(body);
    auto list = research::read_result_list(value->at("results"), true);
    results = list ? list->size() : 0;
    benchmark::DoNotOptimize(results);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
  state.counters["results"] = static_cast<double>(results);
}
BENCHMARK(BM_ResearchReplyStrictRead)->Unit(benchmark::kMillisecond);

void BM_ResearchReplyThroughTheClient(benchmark::State& state) {
  Signed bench;
  const std::string body = research_reply();
  bench.functions->script("research", 200, body);
  for (auto _ : state) {
    const auto results = research::search_web_cloud(bench.settings, bench.token, "Steuer");
    if (!results) {
      state.SkipWithError("the search failed");
      return;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
BENCHMARK(BM_ResearchReplyThroughTheClient)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
