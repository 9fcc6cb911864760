#pragma once
// What the two answering stages of a turn (the hosted chat, the provider on this device) read:
// all that the stages before them left, so that either can answer in the router's terms.

#include <optional>
#include <vector>

#include "assistant/chat/context/turn_context.hpp"
#include "assistant/chat/turn_stage_result.hpp"
#include "domains/app_control/pc_action_stage.hpp"
#include "domains/routing/routed_answer.hpp"
#include "turn/memory_slot.hpp"

namespace mirevast::chat {

using AnswerView = TurnView<turn::Reads<SessionSlot, TraceSlot, turn::MemorySlot,
                                        app_control::ProgramsSlot, routing::RoutedSlot>,
                            turn::Writes<>>;

// A list that could not be read stands for no program at all in the model's instructions.
TurnPrograms turn_programs(const std::optional<std::vector<app_control::AppAccessEntry>>& programs);

}  // namespace mirevast::chat
