#include "app/chat_turn_stages.hpp"

#include "assistant/chat/cloud_turn.hpp"
#include "assistant/chat/memory_requests/memory_request_stage.hpp"
#include "assistant/chat/pc_actions.hpp"
#include "assistant/chat/provider_answer.hpp"
#include "assistant/chat/routed_answer.hpp"
#include "assistant/chat/turn_stage.hpp"

namespace mirevast::app {

std::vector<chat::TurnStage> chat_turn_stages() {
  return {
      {"resumed_run", chat::resumed_run_stage},
      {"session", chat::session_stage},
      {"memory_requests", chat::memory_request_stage},
      {"turn_trace", chat::turn_trace_stage},
      {"pc_actions", chat::pc_action_stage},
      {"routing", chat::routing_stage},
      {"cloud_answer", chat::cloud_answer_stage},
      {"provider_answer", chat::provider_answer_stage},
  };
}

}  // namespace mirevast::app
