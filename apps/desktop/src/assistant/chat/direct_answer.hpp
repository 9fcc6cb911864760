#pragma once
// An answer a stage gives without a model (a memory request carried out, program actions, the
// router's answer): stored as the assistant's message, then sent as its events. Any stage may
// end the turn with one, so it sits beside the turn's input rather than with one stage.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "assistant/chat/chat_error.hpp"
#include "assistant/chat/chat_event.hpp"
#include "assistant/chat/turn_stage.hpp"

namespace mirevast::chat {

struct DirectAnswer {
  std::optional<event::Navigate> navigate;  // sent before the answer's token
  std::string text;
  bool reports_turn_complete = true;  // the trading hint ends without "turn.complete"
};

// The channel events of a stored direct answer, in order: navigate (when opening a screen), the
// whole text as one token, and done with no context modules.
std::vector<ChatStreamEvent> direct_answer_events(const DirectAnswer& answer,
                                                  std::int64_t message_id,
                                                  std::int64_t conversation_id);

// Stored, then shown as its events.
std::expected<void, ChatError> finish_direct_answer(const StagedTurn& turn,
                                                    const DirectAnswer& answer);
// Its events alone, for a stage that stored the answer in its own commit.
void send_direct_answer(const StagedTurn& turn, const DirectAnswer& answer,
                        std::int64_t message_id);

}  // namespace mirevast::chat
