// Reading outside JSON with the bounded reader: time against the width of one object, which
// must grow linearly (the ordered object's own member lookup would make it quadratic: 4 times
// the width may cost at most 4.5 times the time), beside the floor of nlohmann's own reader of
// the same text into its sorted object, and at every width the floor of reading the text
// without building anything.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "base/json_parse.hpp"

namespace {

std::string wide_object(std::int64_t members) {
  std::string text = "{";
  for (std::int64_t i = 0; i < members; ++i) {
    text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":0";
  }
  return text + "}";
}

void BM_BoundedReaderWideObject(benchmark::State& state) {
  const std::string text = wide_object(state.range(0));
  for (auto _ : state) {
    auto parsed = mirevast::base::parse_json(text, {.refuse_duplicate_members = true});
    benchmark::DoNotOptimize(parsed);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BoundedReaderWideObject)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 18)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

void BM_PlainReaderWideObject(benchmark::State& state) {
  const std::string text = wide_object(state.range(0));
  for (auto _ : state) {
    auto parsed = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(parsed);
  }
}
BENCHMARK(BM_PlainReaderWideObject)->Arg(1 << 18)->Unit(benchmark::kMillisecond);

// The floor at every width: reading the same text through nlohmann's lexer and parser without
// building anything.
void BM_CheckOnlyWideObject(benchmark::State& state) {
  const std::string text = wide_object(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(nlohmann::json::accept(text));
  }
}
BENCHMARK(BM_CheckOnlyWideObject)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 18)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
