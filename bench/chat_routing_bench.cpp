// Routing one chat message, which every turn pays before anything else: a typical question that
// falls through every step to the model, a screen request that stops early, and a long message
// of about 2,000 characters. It must stay far below a model's first token.

#include <benchmark/benchmark.h>

#include <string>

#include "domains/routing/chat_router.hpp"

namespace {

void route(benchmark::State& state, const std::string& message) {
  for (auto _ : state) {
    auto decision = mirevast::routing::route_chat_message(message);
    benchmark::DoNotOptimize(decision);
  }
}

void BM_RouteGeneralQuestion(benchmark::State& state) {
  route(state, "Kannst du mir bitte erklären, wie ich die Umsatzsteuer für Österreich ausweise?");
}
BENCHMARK(BM_RouteGeneralQuestion)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly();

void BM_RouteScreenRequest(benchmark::State& state) {
  route(state, "Öffne bitte die Einstellungen");
}
BENCHMARK(BM_RouteScreenRequest)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly();

void BM_RouteLongMessage(benchmark::State& state) {
  std::string message;
  while (message.size() < 2000) {
    message += "Wir haben im letzten Quartal neue Kunden gewonnen und überlegen Preise. ";
  }
  route(state, message);
}
BENCHMARK(BM_RouteLongMessage)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
