// What checking a model's answer costs a chat turn: the ambiguity note and all five reply
// checks on an answer of 2,000 characters that names dates, amounts and causes and draws on
// two domains, so that every check scans the whole text. It must stay far below a model's
// first token.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "domains/answer_checks/answer_check.hpp"

namespace {

std::string two_thousand_character_answer() {
  const std::string sentence =
      "Das Zahlungsziel endet am 01.03.2024; der Umsatz lag bei 1.234,50 € und die Marge "
      "wurde geprüft, der Grund ist vermutlich die Miete. ";
  std::string answer;
  while (answer.size() < 4000) {
    answer += sentence;
  }
  return std::string(mirevast::base::utf8_prefix(answer, 2000));
}

void BM_CheckModelAnswer(benchmark::State& state) {
  const std::string answer = two_thousand_character_answer();
  const std::vector<std::string> domains = {"goals", "banking", "payouts"};
  mirevast::answer_checks::AnswerFacts facts{
      .question = "Was ist der 31.01.2024 plus 30 Tage, und was sind 19 % von 1.250?",
      .memory = {},
      .fact_domains = domains,
      .concerns_memory = true,
      .complexity = "standard_reasoning"};
  for (auto _ : state) {
    auto checked = mirevast::answer_checks::check_model_answer(answer, facts);
    benchmark::DoNotOptimize(checked);
  }
}
BENCHMARK(BM_CheckModelAnswer)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
