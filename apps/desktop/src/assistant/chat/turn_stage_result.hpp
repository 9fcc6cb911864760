#pragma once
// What a stage of the chat turn answers, and the stage as the chat service lists it. The turn
// the stages share is turn_stage.hpp's StagedTurn.

#include <expected>
#include <string_view>

#include "assistant/chat/chat_error.hpp"

namespace mirevast::chat {

struct StagedTurn;

// Whether the stage answered the turn, which then ends.
enum class StageEnd { go_on, answered };
using StageResult = std::expected<StageEnd, ChatError>;

struct TurnStage {
  std::string_view name;
  StageResult (*run)(StagedTurn& turn);
};

}  // namespace mirevast::chat
