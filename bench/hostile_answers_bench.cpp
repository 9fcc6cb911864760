// Answers without end against the program's own clients, in the process: a hosted backend that
// announces 4 GiB, or sends a chunked body for ever, to a password sign-in; and a local model
// server whose model list announces 4 GiB and whose chat stream never ends. Figures: the wall
// time until the client gave up, and how far the peak resident memory rose, in MiB.
//   build/bench/hostile_answers_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "ai_diru/chat.hpp"
#include "ai_diru/ollama/client.hpp"
#include "ai_diru/ollama/mod.hpp"
#include "ai_diru/provider_http.hpp"
#include "cloud/auth_client.hpp"
#include "support/child_process.hpp"
#include "support/hosted/hosted_backend.hpp"

namespace {

using namespace mirevast;
using testing::FaultAction;

// Runs the call once per iteration and sets the figures; `refused` tells whether the client
// gave up as it should.
template <typename Call>
void measure(benchmark::State& state, Call call) {
  for (auto _ : state) {
    testing::reset_own_peak_resident();
    const std::size_t before = testing::own_peak_resident_kib();
    const auto started = std::chrono::steady_clock::now();
    const bool refused = call();
    state.counters["wall_s"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    state.counters["rss_rise_mib"] =
        static_cast<double>(testing::own_peak_resident_kib() - before) / 1024.0;
    if (!refused) {
      state.SkipWithError("the answer without end was not refused");
      return;
    }
  }
}

void sign_in_against(benchmark::State& state, FaultAction action) {
  testing::HostedBackend backend;
  backend.add_fault({.path_prefix = "/auth/v1/token", .action = action});
  const cloud::CloudSettings settings{true, backend.url(), backend.publishable_key(),
                                      backend.functions_url()};
  measure(state, [&] {
    return !cloud::sign_in_with_password(settings, "bench@example.test", "passwort-bench");
  });
}

void BM_SignInAgainstA4GiBAnswer(benchmark::State& state) {
  sign_in_against(state, FaultAction::huge_body);
}
BENCHMARK(BM_SignInAgainstA4GiBAnswer)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_SignInAgainstAnEndlessAnswer(benchmark::State& state) {
  sign_in_against(state, FaultAction::endless_chunks);
}
BENCHMARK(BM_SignInAgainstAnEndlessAnswer)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_ModelListOf4GiB(benchmark::State& state) {
  testing::HostedBackend backend;
  backend.add_fault({.path_prefix = "/api/tags", .action = FaultAction::huge_body});
  const net::HttpClient client = ai::new_provider_http_client();
  measure(state, [&] { return !ai::ollama::list_models(client, backend.url(), {}).get(); });
}
BENCHMARK(BM_ModelListOf4GiB)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_ChatStreamWithoutEnd(benchmark::State& state) {
  testing::HostedBackend backend;
  backend.add_fault({.path_prefix = "/api/chat", .action = FaultAction::endless_chunks});
  const ai::OllamaClient provider({backend.url(), ai::new_provider_http_client(), {}});
  measure(state, [&] {
    ai::ChatRequest request{"llama3", {{ai::ChatRole::User, "Hallo"}}, 0.5f};
    auto stream = provider.chat_stream("", std::move(request)).get();
    if (!stream) {
      return true;
    }
    bool failed = false;
    while (auto item = stream->next()) {
      failed = failed || !item->has_value();
    }
    return failed;
  });
}
BENCHMARK(BM_ChatStreamWithoutEnd)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
