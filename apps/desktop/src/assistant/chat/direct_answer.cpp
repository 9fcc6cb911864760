#include "assistant/chat/direct_answer.hpp"

#include "assistant/chat/conversations/conversation_store.hpp"
#include "assistant/chat/turn_connection.hpp"
#include "base/try.hpp"
#include "domains/routing/chat_router.hpp"

namespace mirevast::chat {

std::vector<ChatStreamEvent> direct_answer_events(const DirectAnswer& answer,
                                                  std::int64_t message_id,
                                                  std::int64_t conversation_id) {
  std::vector<ChatStreamEvent> events;
  if (answer.navigate) {
    events.emplace_back(*answer.navigate);
  }
  events.emplace_back(event::Token{answer.text});
  events.emplace_back(event::Done{message_id, conversation_id, {}});
  return events;
}

std::expected<void, ChatError> finish_direct_answer(const StagedTurn& turn,
                                                    const DirectAnswer& answer) {
  MIREVAST_TRY(const MessageRecord stored, with_turn_connection(turn.state, [&](sqlite3* db) {
                 return store_answer(db, turn.conversation.id, answer.text, turn.input_mode);
               }));
  send_direct_answer(turn, answer, stored.id);
  return {};
}

void send_direct_answer(const StagedTurn& turn, const DirectAnswer& answer,
                        std::int64_t message_id) {
  for (const ChatStreamEvent& event :
       direct_answer_events(answer, message_id, turn.conversation.id)) {
    send_chat_event(turn.sink, event);
  }
}

std::expected<void, ChatError> give_stage_answer(const StagedTurn& turn, turn::Board& board) {
  MIREVAST_TRY(finish_direct_answer(turn, {.navigate = std::nullopt,
                                           .text = std::move(board.at<turn::AnswerSlot>()),
                                           .reports_turn_complete = true}));
  emit_turn_complete(board.at<TraceSlot>(), routing::cost_class_name(routing::CostClass::Free),
                     true);
  return {};
}

}  // namespace mirevast::chat
