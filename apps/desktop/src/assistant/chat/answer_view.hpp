#pragma once
// What the two answering stages of a turn (the hosted chat, the provider on this device) read:
// all that the stages before them left, so that either can answer in the router's terms, and
// the part of their answer's input they share.

#include <optional>
#include <string>
#include <string_view>

#include "assistant/chat/context/turn_context.hpp"
#include "assistant/chat/conversations/conversation_record.hpp"
#include "assistant/chat/turn_stage_result.hpp"
#include "turn/answer_slots.hpp"
#include "turn/memory_slot.hpp"
#include "turn/turn_telemetry.hpp"

namespace mirevast::chat {

using AnswerView = TurnView<
    turn::Reads<SessionSlot, TraceSlot, turn::MemorySlot, turn::ProgramsSlot, turn::RouteSlot>,
    turn::Writes<>>;

struct AnswerBasis {
  const ConversationRecord& conversation;
  std::string_view content;  // the user's message, already stored
  std::string_view input_mode;
  const turn::TurnTraceIds& trace;
  std::string_view cost_class;         // the router's, for the turn's completion line
  bool shop_data_unavailable = false;  // the model is told the shop's figures are missing
  bool research_off = false;           // the research budget is used up
  // A memory proposal kept from the message: the model is told it is not yet in force, and the
  // checks hold the answer to that.
  std::optional<std::string> candidate_hint = std::nullopt;
  turn::MemoryOutcome memory = {};
  TurnPrograms programs = std::nullopt;
};

// The turn's message and what the earlier stages left; the memory's hint is taken from its slot.
AnswerBasis answer_basis(const AnswerView& turn);

}  // namespace mirevast::chat
