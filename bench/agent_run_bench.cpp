// What the agent costs itself, beside the model and the tools: the gateway's check of one
// proposed call (a mix of cleared, held and refused calls; median and 99th percentile over
// 20,000 checks, in microseconds), one journal write of a run that has taken 200 steps
// (median and 99th percentile over 200 writes to the encrypted database), the record of the
// 200th step of a run that grows step by step beside a trivial commit's, and the time one
// model round of a run takes when the model and the tools answer at once, the journal writing
// to the encrypted database: with the model in the process, the same without the journal, and
// with the local model server's loopback stand-in behind the provider client (median and 99th
// percentile over 12-round legs).
//   build/bench/agent_run_bench

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ai_diru/ollama/mod.hpp"
#include "app/all_tools.hpp"
#include "assistant/agent/calls/gateway.hpp"
#include "assistant/agent/model/provider_agent_model.hpp"
#include "assistant/agent/run/run_journal.hpp"
#include "assistant/agent/run/run_loop.hpp"
#include "db/cipher/key.hpp"
#include "db/migrations.hpp"
#include "db/pool.hpp"
#include "support/chat_stream_reading.hpp"
#include "support/ollama_double.hpp"

namespace {

using namespace mirevast;
using namespace mirevast::agent;
using Clock = std::chrono::steady_clock;

struct Spread {
  double median_us;
  double p99_us;
};

Spread spread_of(std::vector<double> micros) {
  std::ranges::sort(micros);
  return {micros[micros.size() / 2], micros[micros.size() * 99 / 100]};
}

void report(benchmark::State& state, const std::vector<double>& micros) {
  const Spread figures = spread_of(micros);
  state.counters["median_us"] = figures.median_us;
  state.counters["p99_us"] = figures.p99_us;
}

// An encrypted database in a directory of its own, removed with it.
struct BenchDatabase {
  std::filesystem::path dir;
  std::shared_ptr<db::Pool> pool;

  BenchDatabase() {
    std::string pattern = (std::filesystem::temp_directory_path() / "agent-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      return;
    }
    dir = pattern;
    auto key = db::cipher::Key::parse(
        "x'603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4'");
    auto opened = db::Pool::open(dir / "agent.db", *key);
    if (!opened) {
      return;
    }
    auto connection = (*opened)->acquire();
    if (connection && db::run_migrations(connection->get())) {
      pool = *opened;
    }
  }
  BenchDatabase(const BenchDatabase&) = delete;
  BenchDatabase& operator=(const BenchDatabase&) = delete;
  ~BenchDatabase() {
    pool.reset();
    if (!dir.empty()) {
      std::error_code ignored;
      std::filesystem::remove_all(dir, ignored);
    }
  }
};

const Json kInvoice = Json::parse(R"({"customer_name":"Müller GmbH","issued_on":"2025-03-20",
  "tax_rate_bp":1900,"items":[{"description":"Beratung","quantity":3,"unit_price_cents":1250},
  {"description":"Porto","quantity":1,"unit_price_cents":150}]})");

void BM_GatewayCheck(benchmark::State& state) {
  const ToolRegistry tools = app::all_tools();
  struct Proposal {
    const char* tool;
    Json arguments;
  };
  const std::vector<Proposal> mix{
      {"invoice_list", Json::object()},
      {"payout_create", Json{{"amount_cents", 4200},
                             {"description", "Miete"},
                             {"currency", "EUR"},
                             {"occurred_on", "2025-03-01"}}},
      {"invoice_create", kInvoice},
      {"invoice_pdf", Json::object()},
      {"open_website", Json{{"url", "https://example.org/preise"}}},
  };
  for (auto _ : state) {
    std::vector<double> micros;
    RunState run = new_run_state({.max_steps = 1'000'000}, std::nullopt);
    for (int i = 0; i < 20'000; ++i) {
      const Proposal& proposal = mix[i % mix.size()];
      const auto started = Clock::now();
      auto verdict = check_tool_call(tools, run, "c", proposal.tool, proposal.arguments, {});
      benchmark::DoNotOptimize(verdict);
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - started).count());
    }
    report(state, micros);
  }
}
BENCHMARK(BM_GatewayCheck)->Iterations(1)->Unit(benchmark::kMillisecond);

// One round of the run: the model's call, its result and the step.
void add_step(RunMemory& memory, int i) {
  const std::string id = "c" + std::to_string(i);
  memory.conversation.push_back(Json{
      {"role", "assistant"},
      {"content",
       Json::array({Json{
           {"type", "tool_use"}, {"id", id}, {"name", "invoice_create"}, {"input", kInvoice}}})}});
  const ToolOutcome outcome = ok_outcome("Rechnung angelegt.", Json{{"invoice_id", i}});
  memory.conversation.push_back(
      Json{{"role", "user"}, {"content", Json::array({make_tool_result(id, outcome)})}});
  memory.completed["op-" + std::to_string(i)] = outcome;
  memory.steps.push_back({"invoice_create", kInvoice, "op-" + std::to_string(i), OutcomeStatus::ok,
                          outcome.message, outcome.evidence, false});
}

RunMemory memory_of_steps(int steps) {
  RunMemory memory = new_run_memory("Buche die Belege des Monats");
  for (int i = 0; i < steps; ++i) {
    add_step(memory, i);
  }
  return memory;
}

// A run that grows to 200 steps, recorded after each as the loop does: the cost of the record
// at the 200th step beside the floor, the record of a run that has just opened (one small row in
// one commit to the same encrypted file), and what the run's row holds then.
void BM_JournalStepOfAGrowingRun(benchmark::State& state) {
  const BenchDatabase database;
  const auto& pool = database.pool;
  if (!pool) {
    state.SkipWithError("could not open the database");
    return;
  }
  for (auto _ : state) {
    DatabaseRunJournal journal(pool, "u1", "Buche die Belege des Monats",
                               "2999-01-01T00:00:00+00:00", "cloud:o1");
    RunMemory memory = new_run_memory("Buche die Belege des Monats");
    std::vector<double> late;  // the records of steps 181 to 200
    for (int i = 0; i < 200; ++i) {
      add_step(memory, i);
      const auto started = Clock::now();
      if (!journal.record({RunPhase::progressed, "run-grows", memory, 0, 0})) {
        state.SkipWithError("a journal write failed");
        return;
      }
      if (i >= 180) {
        late.push_back(std::chrono::duration<double, std::micro>(Clock::now() - started).count());
      }
    }
    std::vector<double> floor;
    const RunMemory opened = new_run_memory("Prüfe die Rechnungen");
    for (int i = 0; i < 20; ++i) {
      const std::string run_id = "run-floor-" + std::to_string(i);
      const auto started = Clock::now();
      if (!journal.record({RunPhase::opened, run_id, opened, 0, 0})) {
        state.SkipWithError("a journal write failed");
        return;
      }
      floor.push_back(std::chrono::duration<double, std::micro>(Clock::now() - started).count());
    }
    std::ranges::sort(late);
    std::ranges::sort(floor);
    state.counters["steps_181_to_200_median_us"] = late[late.size() / 2];
    state.counters["floor_median_us"] = floor[floor.size() / 2];
    state.counters["row_kib"] = static_cast<double>(run_memory_head_text(memory).size()) / 1024.0;
    state.counters["whole_memory_kib"] =
        static_cast<double>(run_memory_text(memory).size()) / 1024.0;
  }
}
BENCHMARK(BM_JournalStepOfAGrowingRun)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_JournalUpsertOf200Steps(benchmark::State& state) {
  const BenchDatabase database;
  const auto& pool = database.pool;
  if (!pool) {
    state.SkipWithError("could not open the database");
    return;
  }
  DatabaseRunJournal journal(pool, "u1", "Buche die Belege des Monats", "2999-01-01T00:00:00+00:00",
                             "cloud:o1");
  const RunMemory memory = memory_of_steps(200);
  for (auto _ : state) {
    std::vector<double> micros;
    for (std::uint32_t i = 0; i < 200; ++i) {
      const auto started = Clock::now();
      if (!journal.record({RunPhase::progressed, "run-bench", memory, 200, i})) {
        state.SkipWithError("a journal write failed");
        return;
      }
      micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - started).count());
    }
    state.counters["memory_kib"] = static_cast<double>(run_memory_text(memory).size()) / 1024.0;
    report(state, micros);
  }
}
BENCHMARK(BM_JournalUpsertOf200Steps)->Iterations(1)->Unit(benchmark::kMillisecond);

class InstantModel final : public AgentModel {
 public:
  std::expected<ModelReply, std::string> complete(std::string_view,
                                                  const std::vector<Json>& conversation,
                                                  const std::vector<ToolDefinition>&) override {
    return ModelReply{
        "", {{"c" + std::to_string(conversation.size()), "invoice_list", Json::object()}}};
  }
};

class InstantTools final : public ToolExecutor {
 public:
  explicit InstantTools(const ToolRegistry& tools) : tools_(tools) {}
  ToolOutcome execute(const AcceptedCall&) const override {
    return ok_outcome("Liste.", Json{{"invoices", Json::array()}});
  }
  bool handles(std::string_view name) const override { return tools_.find_tool(name) != nullptr; }

 private:
  const ToolRegistry& tools_;
};

// Legs of 12 rounds (the model-call limit); each sample is one leg's time over its rounds.
// Without a pool the leg keeps no journal: what the loop costs beside the database.
std::vector<double> round_times(AgentModel& model, const std::shared_ptr<db::Pool>& pool) {
  const ToolRegistry registry = app::all_tools();
  const InstantTools tools(registry);
  std::vector<double> micros;
  for (int leg = 0; leg < 50; ++leg) {
    RunState run = new_run_state({}, std::nullopt);
    DatabaseRunJournal journal(pool, "u1", "Prüfe die Rechnungen", "2999-01-01T00:00:00+00:00",
                               "cloud:o1");
    const auto started = Clock::now();
    const RunReport report =
        run_agent_loop({registry, model, tools, {}}, pool ? &journal : nullptr,
                       new_run_memory("Prüfe die Rechnungen"), std::nullopt, run);
    const double total = std::chrono::duration<double, std::micro>(Clock::now() - started).count();
    if (!report.fully_recorded || report.model_calls == 0) {
      return {};
    }
    micros.push_back(total / report.model_calls);
  }
  return micros;
}

void measure_rounds(benchmark::State& state, AgentModel& model, bool journaled = true) {
  std::optional<BenchDatabase> database;
  if (journaled) {
    database.emplace();
  }
  const auto pool = database ? database->pool : nullptr;
  for (auto _ : state) {
    const auto micros = pool || !journaled ? round_times(model, pool) : std::vector<double>{};
    if (micros.empty()) {
      state.SkipWithError("a leg failed");
      return;
    }
    report(state, micros);
  }
}

void BM_ModelRoundInProcess(benchmark::State& state) {
  InstantModel model;
  measure_rounds(state, model);
}
BENCHMARK(BM_ModelRoundInProcess)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ModelRoundWithoutJournal(benchmark::State& state) {
  InstantModel model;
  measure_rounds(state, model, false);
}
BENCHMARK(BM_ModelRoundWithoutJournal)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_ModelRoundOverTheLocalServer(benchmark::State& state) {
  test::OllamaDouble server;
  server.answer_rounds({test::tool_call_lines({{"invoice_list"}})});
  const ai::OllamaClient client({server.base_url(), net::HttpClient(test::kQuick), ai::LogSink{}});
  ProviderAgentModel model(client, "llama3.1", platform::SecretText{});
  measure_rounds(state, model);
}
BENCHMARK(BM_ModelRoundOverTheLocalServer)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
