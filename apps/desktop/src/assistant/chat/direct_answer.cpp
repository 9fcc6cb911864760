/*
 * Turns an answer found without a model into a stored assistant message and then into events for
 * the turn's sink. Storing comes first because the closing event carries the message's id. There
 * are two ways through: finish_direct_answer stores and sends in one go, while StagedAnswerStore
 * lets a stage commit its own writes together with the answer, after which give_stage_answer only
 * sends the events under the id already stored.
 */
#include "assistant/chat/direct_answer.hpp"

#include "assistant/chat/conversations/conversation_store.hpp"
#include "assistant/chat/turn_connection.hpp"
#include "base/try.hpp"

namespace mirevast::chat {

namespace {

void send_direct_answer(const StagedTurn& turn, const turn::Answer& answer,
                        std::int64_t message_id) {
  for (const ChatStreamEvent& event :
       direct_answer_events(answer, message_id, turn.conversation.id)) {
    send_chat_event(turn.sink, event);
  }
}

}  // namespace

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

std::expected<void, turn::StageError> StagedAnswerStore::store_with(const Writes& writes) {
  // The writes' own failure goes back to the stage as it came; the chat's is carried in it.
  std::optional<turn::StageError> writes_failed;
  auto stored = with_turn_connection(turn_.state, [&](sqlite3* db) {
    return in_turn_transaction(db, [&]() -> std::expected<std::optional<std::int64_t>, ChatError> {
      auto answer = writes(db);
      if (!answer) {
        // The transaction passes on a ChatError only, so the stage's own error is set aside here
        // and a converted one travels through the lambdas in its place.
        writes_failed = answer.error();
        return std::unexpected(chat_error(*writes_failed));
      }
      // Writes may succeed without giving an answer to store. Then there is no message id, and
      // give_stage_answer stores the turn's answer itself.
      if (!*answer) {
        return std::nullopt;
      }
      MIREVAST_TRY(const MessageRecord record,
                   store_answer(db, turn_.conversation.id, **answer, turn_.input_mode));
      return record.id;
    });
  });
  // Checked before `stored`, which holds an error in this case too: the other way round, the stage
  // would get its own failure back wrapped as a lent one.
  if (writes_failed) {
    return std::unexpected(std::move(*writes_failed));
  }
  if (!stored) {
    return std::unexpected(turn::StageError{.code = turn::StageError::Code::lent,
                                            .detail = describe(stored.error()),
                                            .cause = stored.error()});
  }
  // The expected holds an optional, so this may also set stored_ to none after a success without
  // an answer.
  stored_ = *stored;
  return {};
}

std::expected<void, ChatError> give_stage_answer(const StagedTurn& turn, turn::SlotValues& values,
                                                 std::optional<std::int64_t> stored_answer) {
  const turn::Answer& answer = values.at<turn::AnswerSlot>();
  // With an id the message is already in the database; storing it again would put the answer into
  // the conversation twice.
  if (stored_answer) {
    send_direct_answer(turn, answer, *stored_answer);
  } else {
    MIREVAST_TRY(finish_direct_answer(turn, answer));
  }
  // Reached only once the answer is stored and its events are sent, since a failed store has
  // already returned above.
  if (answer.cost_class) {
    emit_turn_complete(values.at<TraceSlot>(), *answer.cost_class, true);
  }
  return {};
}

turn::TurnMessage turn_message(const StagedTurn& turn) {
  return {.state = turn.state,
          .content = turn.input.content,
          .input_mode = turn.input_mode,
          .module = turn.conversation.module,
          .scope = turn.account.scope,
          .cloud = turn.account.settings};
}

}  // namespace mirevast::chat
