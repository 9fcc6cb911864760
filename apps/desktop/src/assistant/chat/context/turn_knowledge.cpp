#include "assistant/chat/context/turn_knowledge.hpp"

#include <fmt/format.h>

#include <chrono>
#include <functional>
#include <future>

#include "assistant/chat/block_slot.hpp"
#include "assistant/chat/context/learned_context.hpp"
#include "assistant/chat/context/turn_documents.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/learning/learning_prompt.hpp"
#include "domains/memory/memory_context.hpp"
#include "domains/memory/mirror/memory_mirror.hpp"
#include "domains/memory/mirror/mirror_lag.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kTarget = "mirevast::commands::chat_commands";

constexpr std::string_view kAccountChanged =
    "Hinweis: Während dieser Antwort hat das angemeldete Konto gewechselt. Die zuvor gelesenen "
    "gemerkten Angaben wurden verworfen und stehen dir nicht zur Verfügung. Sage, dass die Frage "
    "mit dem jetzt angemeldeten Konto neu gestellt werden muss.";

constexpr std::string_view kLagHint =
    "Hinweis: Mindestens eine Änderung an den gemerkten Angaben ist in der Cloud gespeichert und "
    "auf diesem Gerät noch nicht übernommen. Die gemerkten Angaben können daher veraltet sein "
    "oder eine gelöschte Angabe noch enthalten. Sage das, wenn du dich auf sie stützt.";

// Finished cloud changes reach the local copy before it is read; what fails stays owed.
void carry_out_owed_changes(runtime::AppState& state) {
  if (state.pool != nullptr) {
    (void)memory::replay_mirror_backlog(*state.pool);
  }
}

// How many changes the local copy of the scope still lacks; 0 when that cannot be read.
std::int64_t owed_changes(runtime::AppState& state, std::string_view scope) {
  if (state.pool == nullptr) {
    return 0;
  }
  auto connection = state.pool->acquire();
  if (!connection) {
    return 0;
  }
  const auto lag = memory::read_mirror_lag(connection->get(), scope);
  return lag ? lag->pending : 0;
}

// The live memories that share terms with the question, best first; none when the database
// cannot be read.
std::vector<memory::MemoryRecord> relevant_memories(runtime::AppState& state,
                                                    std::string_view scope,
                                                    std::string_view question, std::size_t limit) {
  if (state.pool == nullptr) {
    return {};
  }
  auto connection = state.pool->acquire();
  if (!connection) {
    return {};
  }
  return memory::find_context_memories(connection->get(), scope, question, limit)
      .value_or(std::vector<memory::MemoryRecord>{});
}

// The learned patterns a turn gets: a fixed number, not the memory budget, since the block
// has its own size cap.
constexpr std::size_t kTurnLearnings = 12;

struct LearnedShare {
  std::optional<std::string> block;
  std::size_t used = 0;
};

// None when the database cannot be read.
LearnedShare learned_share(runtime::AppState& state, std::string_view scope,
                           std::string_view question) {
  if (state.pool == nullptr) {
    return {};
  }
  auto connection = state.pool->acquire();
  if (!connection) {
    return {};
  }
  const auto kept =
      learning::learnings_for_prompt(connection->get(), scope, question, kTurnLearnings)
          .value_or(std::vector<learning::LearningCandidate>{});
  return {format_learned_context(kept), kept.size()};
}

// Memory texts are the user's own words and go into the block as data only.
std::optional<std::string> memory_block(std::vector<memory::MemoryRecord> kept) {
  for (memory::MemoryRecord& record : kept) {
    record.content = block_slot_text(record.content);
  }
  return memory::format_memory_context(kept);
}

std::optional<std::string> join_optional_texts(std::optional<std::string> first,
                                               std::optional<std::string> second) {
  if (first && second) {
    return fmt::format("{}\n\n{}", *first, *second);
  }
  return first ? std::move(first) : std::move(second);
}

// The memories, or the note that the local copy lags, and the learned block after them.
ContextSection compose_memory_section(std::optional<std::string> memories, std::size_t used,
                                      std::int64_t owed, LearnedShare learned) {
  std::optional<std::string> first;
  std::vector<std::string> lines;
  if (memories && owed > 0) {
    first = fmt::format("{}\n\n{}", *memories, kLagHint);
    lines.push_back(fmt::format(
        "memories ({} verwendet, lokal; {} Änderung(en) noch nicht übernommen)", used, owed));
  } else if (memories) {
    first = std::move(memories);
    lines.push_back(fmt::format("memories ({} verwendet, lokal)", used));
  } else if (owed > 0) {
    first = std::string(kLagHint);
    lines.push_back(fmt::format("lokal nicht auf dem Stand: {} Änderung(en) offen", owed));
  }
  if (learned.used > 0) {
    lines.push_back(fmt::format("gelernt ({} angewendet)", learned.used));
  }
  auto text = join_optional_texts(std::move(first), std::move(learned.block));
  if (!text) {
    return {};
  }
  return {std::move(text), SourceNote{"memory", std::move(lines)}};
}

ContextSection memory_section(runtime::AppState& state, const TurnKnowledgeRequest& request) {
  const std::string_view question = request.question;
  const ContextBudget& budget = request.budget;
  if (budget.memories == 0) {
    return {};
  }
  auto lookup = turn_scope(request.account);
  if (!lookup) {
    logging::warn(kTarget, "memory retrieval skipped: account not resolvable",
                  {{"error", account::describe(lookup.error())}});
    return {};
  }
  carry_out_owed_changes(state);
  auto kept = relevant_memories(state, lookup->scope, question, budget.memories);
  if (account_changed_mid_turn(state, lookup->user_id)) {
    logging::warn(kTarget, "account changed mid-turn; memory context discarded");
    return {std::string(kAccountChanged),
            SourceNote{"memory", {"verworfen: Konto während der Antwort gewechselt"}}};
  }
  const std::int64_t owed = owed_changes(state, lookup->scope);
  const std::size_t used = kept.size();
  return compose_memory_section(memory_block(std::move(kept)), used, owed,
                                learned_share(state, lookup->scope, question));
}

// Read with the turn's token; kept only while that account is still the signed-in one.
ContextSection graph_section(runtime::AppState& state, const TurnKnowledgeRequest& request) {
  ContextSection section =
      gather_graph_context(request.cloud, request.question, request.budget, request.referent);
  if (section.text && account_changed_mid_turn(state, request.cloud->user_id)) {
    logging::warn(kTarget, "account changed mid-turn; graph context discarded");
    return {};
  }
  return section;
}

// A greeting, which gets neither graph nodes nor memories, asks no brain; an account that
// cannot be resolved gives no facts and names no domain as failed.
brain::GatheredFacts domain_facts(runtime::AppState& state, const TurnKnowledgeRequest& request) {
  if (!request.domain_brains || state.pool == nullptr ||
      (request.budget.nodes == 0 && request.budget.memories == 0)) {
    return {};
  }
  auto lookup = turn_scope(request.account);
  if (!lookup) {
    logging::warn(kTarget, "domain context skipped: account not resolvable",
                  {{"error", account::describe(lookup.error())}});
    return {};
  }
  brain::GatheredFacts gathered = brain::gather_domain_facts(
      *state.pool, lookup->scope, request.question, std::chrono::system_clock::now());
  if (account_changed_mid_turn(state, lookup->user_id)) {
    logging::warn(kTarget, "account changed mid-turn; domain context discarded");
    return {};
  }
  return gathered;
}

// Only the knowledge graph is read over the network; it runs beside the local reads on a
// thread of its own when there is an account to read it for. A thread for a read of the local
// database costs more than the read itself.
void read_graph_beside(bool over_network, const std::function<void()>& graph,
                       const std::function<void()>& local) {
  if (!over_network) {
    local();
    graph();
    return;
  }
  std::future<void> beside = std::async(std::launch::async, graph);
  local();
  beside.get();
}

}  // namespace

TurnKnowledge retrieve_turn_knowledge(runtime::AppState& state,
                                      const TurnKnowledgeRequest& request) {
  TurnKnowledge knowledge;
  read_graph_beside(
      request.cloud != nullptr && request.budget.nodes > 0,
      [&] { knowledge.brain = graph_section(state, request); },
      [&] {
        knowledge.memory = memory_section(state, request);
        knowledge.documents = retrieve_turn_documents(state, request.question, request.account);
        knowledge.domains = domain_facts(state, request);
      });
  return knowledge;
}

}  // namespace mirevast::chat
