#include "domains/chat/turn_knowledge.hpp"

#include <fmt/format.h>

#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/chat/turn_documents.hpp"
#include "domains/memory/memory_context.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kTarget = "mirevast::commands::chat_commands";

constexpr std::string_view kAccountChanged =
    "Hinweis: Während dieser Antwort hat das angemeldete Konto gewechselt. Die zuvor gelesenen "
    "gemerkten Angaben wurden verworfen und stehen dir nicht zur Verfügung. Sage, dass die Frage "
    "mit dem jetzt angemeldeten Konto neu gestellt werden muss.";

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

ContextSection memory_section(runtime::AppState& state, std::string_view question,
                              const ContextBudget& budget) {
  if (budget.memories == 0) {
    return {};
  }
  auto lookup = account::current_read_scope(state);
  if (!lookup) {
    logging::warn(kTarget, "memory retrieval skipped: account not resolvable",
                  {{"error", account::describe(lookup.error())}});
    return {};
  }
  const auto kept = relevant_memories(state, lookup->scope, question, budget.memories);
  if (account_changed_mid_turn(state, lookup->user_id)) {
    logging::warn(kTarget, "account changed mid-turn; memory context discarded");
    return {std::string(kAccountChanged),
            SourceNote{"memory", {"verworfen: Konto während der Antwort gewechselt"}}};
  }
  auto block = memory::format_memory_context(kept);
  if (!block) {
    return {};
  }
  return {std::move(block),
          SourceNote{"memory", {fmt::format("memories ({} verwendet, lokal)", kept.size())}}};
}

}  // namespace

TurnKnowledge retrieve_turn_knowledge(runtime::AppState& state, std::string_view question,
                                      const ContextBudget& budget) {
  return {memory_section(state, question, budget), retrieve_turn_documents(state, question)};
}

}  // namespace mirevast::chat
