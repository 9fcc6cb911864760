#pragma once
// What a stage of the chat turn answers, the providers and stages as the chat service lists
// them, and the views they get: the turn's own input (turn_stage.hpp's StagedTurn) and the
// slots each declares, the two the chat itself provides among them.

#include <expected>

#include "assistant/chat/chat_error.hpp"
#include "turn/turn_slots.hpp"
#include "turn/turn_stage.hpp"

namespace mirevast::chat {

struct StagedTurn;

using StageEnd = turn::StageEnd;
using StageResult = std::expected<StageEnd, ChatError>;
using TurnStage = turn::Stage<StagedTurn, ChatError>;
using TurnProvider = turn::Provider<StagedTurn, ChatError>;
using TurnStages = turn::StageList<StagedTurn, ChatError>;
template <typename Read, typename Write>
using TurnView = turn::StageView<StagedTurn, Read, Write>;
template <typename Read>
using TurnProviderView = turn::ProviderView<StagedTurn, Read>;

// The two the chat itself provides, by the frame's names.
using turn::SessionSlot;
using turn::TraceSlot;

}  // namespace mirevast::chat
