#include "domains/chat/model_context.hpp"

#include <chrono>

#include "base/try.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/brain/domain_brains.hpp"
#include "domains/chat/context/turn_history.hpp"
#include "domains/chat/turn_connection.hpp"
#include "logging/logging.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kModelContextTarget = "mirevast::commands::chat_commands";

// The business domains' facts for the turn. A greeting, which gets neither graph nodes nor
// memories, asks no brain; an account that cannot be resolved gives no facts and names no
// domain as failed.
brain::GatheredFacts turn_domain_facts(runtime::AppState& state, std::string_view message) {
  const ContextBudget budget = classify_turn_complexity(message);
  if ((budget.nodes == 0 && budget.memories == 0) || state.pool == nullptr) {
    return {};
  }
  auto scope = account::session_account_scope(state);
  if (!scope) {
    logging::warn(kModelContextTarget, "domain context skipped: account not resolvable",
                  {{"error", account::describe(scope.error())}});
    return {};
  }
  return brain::gather_domain_facts(*state.pool, *scope, message, std::chrono::system_clock::now());
}

}  // namespace

std::expected<TurnContext, ChatError> model_turn_context(runtime::AppState& state,
                                                         const ModelTurnBasis& basis) {
  MIREVAST_TRY(const auto history, with_turn_connection(state, [&](sqlite3* db) {
                 return read_turn_history(db, basis.conversation.id, basis.content);
               }));
  brain::GatheredFacts domains = turn_domain_facts(state, basis.content);
  TurnContext context =
      build_turn_context(state, {.message = basis.content,
                                 .history = history,
                                 .cloud = basis.cloud,
                                 .module = basis.conversation.module,
                                 .domain_facts = domains.facts,
                                 .unreadable_domains = std::move(domains.failed),
                                 .shop_data_unavailable = basis.shop_data_unavailable});
  if (basis.candidate_hint) {
    context.messages.push_back({ai::ChatRole::System, *basis.candidate_hint});
  }
  emit_context_built(basis.trace, measure_prompt(context.messages));
  return context;
}

}  // namespace mirevast::chat
