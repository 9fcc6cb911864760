#pragma once
// What a stage of the chat turn answers, the stage as the chat service lists it, and the view a
// stage gets: the turn's own input (turn_stage.hpp's StagedTurn) and the slots it declares,
// the two the turn itself leaves among them.

#include <expected>
#include <optional>
#include <string_view>

#include "assistant/chat/chat_error.hpp"
#include "assistant/chat/turn_telemetry.hpp"
#include "cloud/cloud_session.hpp"
#include "turn/turn_stage.hpp"

namespace mirevast::chat {

struct StagedTurn;

using StageEnd = turn::StageEnd;
using StageResult = std::expected<StageEnd, ChatError>;
using TurnStage = turn::Stage<StagedTurn, ChatError>;
template <typename Read, typename Write>
using TurnView = turn::StageView<StagedTurn, Read, Write>;

// The signed-in user's session, if any: left by the turn's own session stage.
struct SessionSlot {
  using Value = std::optional<cloud::CloudSession>;
  static constexpr std::string_view name = "session";
};

// The turn's trace ids and start, for the telemetry of every later stage.
struct TraceSlot {
  using Value = TurnTraceIds;
  static constexpr std::string_view name = "trace";
};

}  // namespace mirevast::chat
