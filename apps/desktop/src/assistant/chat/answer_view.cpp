/*
 * Gathers what the earlier stages left in the turn's slots into one AnswerBasis, partly as
 * references and views into the turn, so the basis must not outlive it.
 */
#include "assistant/chat/answer_view.hpp"

#include <utility>

#include "assistant/chat/turn_stage.hpp"

namespace mirevast::chat {

AnswerBasis answer_basis(const AnswerView& turn) {
  const StagedTurn& staged = turn.turn();
  const turn::RouteFacts& routed = turn.get<turn::RouteSlot>();
  // Not const, because the hint is moved out below: a second call for the same turn must not count
  // on finding it.
  turn::MemoryFacts& memory = turn.get<turn::MemorySlot>();
  return {.conversation = staged.conversation,
          .content = staged.input.content,
          .input_mode = staged.input_mode,
          .trace = turn.get<TraceSlot>(),
          .cost_class = turn::cost_class_name(routed.cost_class),
          .shop_data_unavailable = routed.shop_unavailable,
          .research_off = routed.research_off,
          .candidate_hint = std::move(memory.candidate_hint),
          .memory = memory.outcome,
          .programs = turn.get<turn::ProgramsSlot>()};
}

}  // namespace mirevast::chat
