// The context of one model-answered chat turn, signed in against the loopback hosted backend:
// build_turn_context for "Was macht mein Kunde Müller mit Nova und Lager?" (three graph terms,
// so three searches, then three relationship walks) on an encrypted database holding 200
// learned patterns and 50 memories of the account, the memory, document and graph retrievals
// side by side. Median and 99th percentile over 200 builds in milliseconds, with this
// process's processor time per build beside them (the loopback backend runs in it too), and the
// bytes each block adds to the prompt.
//   build/bench/turn_context_bench

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "app/domain_services.hpp"
#include "assistant/chat/chat_service.hpp"
#include "assistant/chat/context/turn_context.hpp"
#include "assistant/chat/referring_expression.hpp"
#include "cloud/auth_client.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "runtime/app_state.hpp"
#include "seeded_database.hpp"
#include "support/hosted/brain_functions.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/memory_secret_store.hpp"

#include "figures.hpp"

namespace {

using namespace mirevast;
using Clock = std::chrono::steady_clock;

constexpr int kBuilds = 200;
constexpr const char* kEmail = "bench@example.test";
constexpr const char* kQuestion = "Was macht mein Kunde Müller mit Nova und Lager?";

std::string numbers(int count) {
  return "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(count) + ") ";
}

// Learned patterns of every length up to 500 characters, half of them confirmed, and memories
// of which some share words with the question.
std::string seed_rows() {
  return numbers(200) +
         "INSERT INTO learning_candidates (account_scope, kind, subject, proposal, source_class, "
         "status, evidence_count) SELECT 'cloud:org-bench', 'workflow_pattern', 'muster ' || i, "
         "'Kunde Müller bevorzugt ' || substr(printf('%.500c', 'x'), 1, (i * 37) % 480), "
         "'observation', CASE i % 2 WHEN 0 THEN 'confirmed' ELSE 'active' END, i % 9 FROM n;" +
         numbers(50) +
         "INSERT INTO memories (type, content, source, confidence, validation_status, "
         "account_scope, created_at) SELECT 'fact', 'Kunde Müller zahlt Rechnung ' || i || "
         "' pünktlich', 'manual', 0.9, 'confirmed', 'cloud:org-bench', datetime('now', '-' || i "
         "|| ' minutes') FROM n;";
}

// Three customers, each found by one term and linked to two of twenty invoices.
void seed_graph(testing::HostedBackend& backend) {
  testing::serve_brain_graph(backend);
  std::vector<std::string> invoices;
  for (int i = 0; i < 20; ++i) {
    invoices.push_back(testing::add_knowledge_node(backend, "org-bench", "commerce", "invoice",
                                                   "Rechnung " + std::to_string(i)));
  }
  int linked = 0;
  for (const char* label : {"Müller GmbH", "Nova AG", "Lager Süd"}) {
    const std::string id =
        testing::add_knowledge_node(backend, "org-bench", "customers", "customer", label);
    for (int k = 0; k < 2; ++k) {
      testing::add_knowledge_edge(backend, "org-bench", invoices[linked++], id, "billed_to");
    }
  }
}

double millis(Clock::duration elapsed) {
  return std::chrono::duration<double, std::milli>(elapsed).count();
}

void BM_TurnContext(benchmark::State& state) {
  testing::HostedBackend backend;
  backend.add_organization("org-bench", "Bench GmbH");
  backend.add_membership(backend.add_user({.email = kEmail, .password = "passwort-bench"}),
                         "org-bench");
  seed_graph(backend);
  const bench::SeededDatabase seeded("turn-context", seed_rows());
  const cloud::CloudSettings settings{true, backend.url(), backend.publishable_key(),
                                      backend.functions_url()};
  auto session =
      cloud::parse_token_response(200, backend.session_for(kEmail).dump(), cloud::unix_now());
  runtime::AppState app;
  app.pool = seeded.pool();
  app.secrets = std::make_shared<platform::MemorySecretStore>();
  if (!app.pool || !session || !cloud::save_cloud_session(*app.secrets, *session)) {
    state.SkipWithError("could not prepare the account");
    return;
  }
  if (auto connection = app.pool->acquire();
      !connection || !cloud::store_cloud_settings(connection->get(), settings)) {
    state.SkipWithError("could not store the cloud settings");
    return;
  }
  app::provide_domain_services(app);
  const chat::TurnCloud cloud{{settings, std::string(session->access_token.view())},
                              session->user_id};
  const chat::TurnAccount account{settings, &*session};
  const chat::TurnContextRequest request{.message = kQuestion, .account = account, .cloud = &cloud};

  for (auto _ : state) {
    std::vector<double> wall;
    backend.clear_requests();
    // The kernel counts processor time in ticks of 10 ms: taken over all builds at once.
    const double cpu_started = bench::process_cpu_us(getpid());
    for (int build = 0; build < kBuilds; ++build) {
      const auto started = Clock::now();
      const chat::TurnContext context = chat::build_turn_context(app, request);
      wall.push_back(millis(Clock::now() - started));
      benchmark::DoNotOptimize(context);
    }
    state.counters["median_ms"] = bench::percentile(wall, 50);
    state.counters["p99_ms"] = bench::percentile(wall, 99);
    state.counters["cpu_per_build_ms"] =
        (bench::process_cpu_us(getpid()) - cpu_started) / 1000.0 / kBuilds;
    state.counters["hosted_requests_per_build"] =
        static_cast<double>(backend.requests().size()) / kBuilds;
  }
  // Each block as its source reads it for the turn.
  const chat::ContextBudget budget = chat::classify_turn_complexity(kQuestion);
  const std::vector<std::string> terms = chat::extract_graph_terms(kQuestion);
  const turn::ReleasedPrograms programs;
  const turn::ContextRequest source_request{.state = app,
                                            .question = kQuestion,
                                            .terms = terms,
                                            .shares = {.graph_terms = budget.graph_terms,
                                                       .nodes = budget.nodes,
                                                       .walk_nodes = budget.walk_nodes,
                                                       .memories = budget.memories},
                                            .account = account,
                                            .cloud = &cloud,
                                            .programs = programs};
  const auto block = [&](std::string_view name) {
    for (const turn::ContextSource& source : app.service<chat::ChatService>().context_sources) {
      if (source.name == name) {
        return source.read(source_request).text.value_or("");
      }
    }
    return std::string();
  };
  // The memory block ends with the learned block.
  const std::string memory = block("memory");
  const auto learned = memory.find("Das Folgende hat dein eigenes System");
  const double learned_bytes =
      learned == std::string::npos ? 0.0 : static_cast<double>(memory.size() - learned);
  state.counters["memory_block_bytes"] = static_cast<double>(memory.size()) - learned_bytes;
  state.counters["learned_block_bytes"] = learned_bytes;
  state.counters["documents_block_bytes"] = static_cast<double>(block("documents").size());
  state.counters["brain_block_bytes"] = static_cast<double>(block("graph").size());
}
BENCHMARK(BM_TurnContext)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
