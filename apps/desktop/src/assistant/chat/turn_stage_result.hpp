#pragma once
// What a stage of the chat turn answers, the stage as the chat service lists it, and the view a
// stage gets: the turn's own input (turn_stage.hpp's StagedTurn) and the slots it declares,
// the two the turn itself leaves among them.

#include <expected>

#include "assistant/chat/chat_error.hpp"
#include "turn/turn_slots.hpp"
#include "turn/turn_stage.hpp"

namespace mirevast::chat {

struct StagedTurn;

using StageEnd = turn::StageEnd;
using StageResult = std::expected<StageEnd, ChatError>;
using TurnStage = turn::Stage<StagedTurn, ChatError>;
template <typename Read, typename Write>
using TurnView = turn::StageView<StagedTurn, Read, Write>;

// The two the turn itself leaves, by the frame's names.
using turn::SessionSlot;
using turn::TraceSlot;

}  // namespace mirevast::chat
