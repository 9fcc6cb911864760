#pragma once
// An answer a stage gives without a model (a memory request carried out, program actions, the
// router's answer): stored as the assistant's message, then sent as its events. Any stage may
// end the turn with one, so it sits beside the turn's input rather than with one stage.

#include <cstdint>
#include <expected>
#include <string_view>
#include <vector>

#include "assistant/chat/chat_error.hpp"
#include "assistant/chat/chat_event.hpp"
#include "assistant/chat/turn_stage.hpp"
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
// Its events alone, for a stage that stored the answer in its own commit.
void send_direct_answer(const StagedTurn& turn, const turn::Answer& answer,
                        std::int64_t message_id);

// The answer a domain's stage ended the turn with, stored and sent, then its turn.complete
// when it names a cost class.
std::expected<void, ChatError> give_stage_answer(const StagedTurn& turn, turn::Board& board);

template <auto Run>
StageResult run_answering_stage(StagedTurn& turn, turn::Board& board) {
  turn::TurnMessage message{.state = turn.state,
                            .content = turn.input.content,
                            .input_mode = turn.input_mode,
                            .module = turn.conversation.module,
                            .scope = turn.read_account.lookup.scope,
                            .cloud = turn.read_account.settings};
  if (turn::run_declared<Run>(message, board) == StageEnd::go_on) {
    return StageEnd::go_on;
  }
  MIREVAST_TRY(give_stage_answer(turn, board));
  return StageEnd::answered;
}

// A stage a domain defines on the turn's message, as the chat runs it: its answer is given
// here, after the turn's trace, which it reads for that.
template <auto Run>
TurnStage answering_stage(std::string_view name) {
  using Function = turn::StageFunction<decltype(Run)>;
  std::vector<std::string_view> reads = Function::reads();
  reads.push_back(TraceSlot::name);
  return {name, std::move(reads), Function::writes(), run_answering_stage<Run>};
}

}  // namespace mirevast::chat
