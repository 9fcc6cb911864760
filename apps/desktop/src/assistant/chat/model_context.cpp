/*
 * Builds the context in a fixed order: history from the database, then the shares fetched from
 * outside, then the messages made from both, then the hint, and last the measurement for the
 * trace. Each step needs the result of an earlier one or must see it complete.
 */
#include "assistant/chat/model_context.hpp"

#include "assistant/chat/chat_service.hpp"
#include "assistant/chat/context/turn_history.hpp"
#include "assistant/chat/turn_connection.hpp"
#include "base/try.hpp"

namespace mirevast::chat {

std::expected<TurnContext, ChatError> model_turn_context(runtime::AppState& state,
                                                         const AnswerBasis& basis,
                                                         TurnAccount account,
                                                         const TurnCloud* cloud) {
  // The connection serves this read alone and is not held during the outside fetch below.
  MIREVAST_TRY(const auto history, with_turn_connection(state, [&](sqlite3* db) {
                 return read_turn_history(db, basis.conversation.id, basis.content,
                                          state.service<ChatService>().context_sources);
               }));
  // `cloud` may be null, its default, and goes on unchanged to this fetch and to the builder.
  const std::vector<turn::ContextShare> outside =
      state.service<ChatService>().outside_fetch({.question = basis.content,
                                                  .module = basis.conversation.module,
                                                  .research_off = basis.research_off,
                                                  .cloud = cloud});
  TurnContext context =
      build_turn_context(state, {.message = basis.content,
                                 .history = history,
                                 .account = account,
                                 .cloud = cloud,
                                 .module = basis.conversation.module,
                                 .domain_brains = true,
                                 .shop_data_unavailable = basis.shop_data_unavailable,
                                 .programs = basis.programs,
                                 .outside = outside});
  // Added after the builder has run, so the hint is the last message in the context.
  if (basis.candidate_hint) {
    context.messages.push_back({ai::ChatRole::System, *basis.candidate_hint});
  }
  // Measured after the hint is added, so that the reported size covers the whole prompt.
  emit_context_built(basis.trace, turn::measure_prompt(context.messages));
  return context;
}

}  // namespace mirevast::chat
