#pragma once
// An answer a stage gives without a model (a memory request carried out, program actions, the
// router's answer): stored as the assistant's message, then sent as its events. Any stage may
// end the turn with one, so it sits beside the turn's input rather than with one stage, as do
// the runs of a domain's stages and providers on the turn's message.

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "assistant/chat/chat_error.hpp"
#include "assistant/chat/chat_event.hpp"
#include "assistant/chat/turn_stage.hpp"
#include "turn/answer_store.hpp"
#include "turn/stage_error.hpp"
#include "turn/turn_message.hpp"
#include "turn/turn_stage.hpp"

namespace mirevast::chat {

// The channel events of a stored direct answer, in order: navigate (when opening a screen), the
// whole text as one token, and done with no context modules.
std::vector<ChatStreamEvent> direct_answer_events(const turn::Answer& answer,
                                                  std::int64_t message_id,
                                                  std::int64_t conversation_id);

// Stored, then shown as its events.
std::expected<void, ChatError> finish_direct_answer(const StagedTurn& turn,
                                                    const turn::Answer& answer);

// The storing the chat lends a domain's stage: the stage's writes and its answer in one commit
// on a connection of the turn, the answer's message kept for its events.
class StagedAnswerStore final : public turn::AnswerStore {
 public:
  explicit StagedAnswerStore(const StagedTurn& turn) : turn_(turn) {}

  std::expected<void, turn::StageError> store_with(const Writes& writes) override;

  // The message the answer was stored as with the stage's writes; none when it was not.
  std::optional<std::int64_t> stored_answer() const { return stored_; }

 private:
  const StagedTurn& turn_;
  std::optional<std::int64_t> stored_;
};

// The answer a domain's stage ended the turn with, stored (unless it was with the stage's
// writes) and sent, then its turn.complete when it names a cost class.
std::expected<void, ChatError> give_stage_answer(const StagedTurn& turn, turn::SlotValues& values,
                                                 std::optional<std::int64_t> stored_answer);

// What a domain's provider or stage sees of the chat's turn.
turn::TurnMessage turn_message(const StagedTurn& turn);

// A domain stage's end in the chat's terms; a stage that cannot fail only ends.
inline StageResult in_chat_terms(StageEnd end) {
  return end;
}

template <auto Run>
StageResult run_answering_stage(StagedTurn& turn, turn::SlotValues& values) {
  StagedAnswerStore answers(turn);
  turn::AnsweringMessage message{turn_message(turn), answers};
  MIREVAST_TRY(const StageEnd end, in_chat_terms(turn::run_declared<Run>(message, values)));
  if (end == StageEnd::go_on) {
    return StageEnd::go_on;
  }
  MIREVAST_TRY(give_stage_answer(turn, values, answers.stored_answer()));
  return StageEnd::answered;
}

// A stage a domain defines on the turn's message, as the chat runs it: its answer is given
// here with the turn's trace, which it reads for that.
template <auto Run>
TurnStage answering_stage(std::string_view name) {
  using Function = turn::StageFunction<decltype(Run)>;
  TurnStage stage{name, Function::reads(), Function::writes(), run_answering_stage<Run>};
  stage.reads.push_back(TraceSlot::name);
  return stage;
}

template <turn::Slot S, auto Make>
std::expected<void, ChatError> provide_from_message(StagedTurn& turn, turn::SlotValues& values) {
  turn::TurnMessage message = turn_message(turn);
  return in_chat_terms(turn::provide_declared<S, Make, turn::StageError>(message, values));
}

// A provider a domain defines on the turn's message, as the chat makes its value.
template <turn::Slot S, auto Make>
TurnProvider message_provider() {
  return {S::name, turn::ProviderFunction<decltype(Make)>::reads(), provide_from_message<S, Make>};
}

}  // namespace mirevast::chat
