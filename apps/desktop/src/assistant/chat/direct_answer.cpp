#include "assistant/chat/direct_answer.hpp"

#include "assistant/chat/conversations/conversation_store.hpp"
#include "assistant/chat/turn_connection.hpp"
#include "base/try.hpp"

namespace mirevast::chat {

std::vector<ChatStreamEvent> direct_answer_events(const turn::Answer& answer,
                                                  std::int64_t message_id,
                                                  std::int64_t conversation_id) {
  std::vector<ChatStreamEvent> events;
  if (answer.navigate) {
    events.emplace_back(event::Navigate{answer.navigate->route, answer.navigate->label});
  }
  events.emplace_back(event::Token{answer.text});
  events.emplace_back(event::Done{message_id, conversation_id, {}});
  return events;
}

std::expected<void, ChatError> finish_direct_answer(const StagedTurn& turn,
                                                    const turn::Answer& answer) {
  MIREVAST_TRY(const MessageRecord stored, with_turn_connection(turn.state, [&](sqlite3* db) {
                 return store_answer(db, turn.conversation.id, answer.text, turn.input_mode);
               }));
  send_direct_answer(turn, answer, stored.id);
  return {};
}

void send_direct_answer(const StagedTurn& turn, const turn::Answer& answer,
                        std::int64_t message_id) {
  for (const ChatStreamEvent& event :
       direct_answer_events(answer, message_id, turn.conversation.id)) {
    send_chat_event(turn.sink, event);
  }
}

std::expected<void, ChatError> give_stage_answer(const StagedTurn& turn, turn::Board& board) {
  const turn::Answer& answer = board.at<turn::AnswerSlot>();
  MIREVAST_TRY(finish_direct_answer(turn, answer));
  if (answer.cost_class) {
    emit_turn_complete(board.at<TraceSlot>(), *answer.cost_class, true);
  }
  return {};
}

}  // namespace mirevast::chat
