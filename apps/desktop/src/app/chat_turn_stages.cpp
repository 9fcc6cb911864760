#include "app/chat_turn_stages.hpp"

#include "assistant/chat/cloud_turn.hpp"
#include "assistant/chat/direct_answer.hpp"
#include "assistant/chat/provider_answer.hpp"
#include "assistant/chat/turn_stage.hpp"
#include "domains/app_control/pc_action_stage.hpp"
#include "domains/learning/profile_statements.hpp"
#include "domains/memory/requests/memory_request_stage.hpp"
#include "domains/routing/routed_answer.hpp"
#include "domains/shopify/shop_answer.hpp"

namespace mirevast::app {

std::vector<chat::TurnStage> chat_turn_stages() {
  return {
      turn::declare_stage<chat::resumed_run_stage>("resumed_run"),
      turn::declare_stage<chat::session_stage>("session"),
      chat::answering_stage_before_trace<memory::memory_request_stage>("memory_requests"),
      turn::declare_stage<chat::turn_trace_stage>("turn_trace"),
      chat::answering_stage<learning::profile_statement_stage>("profile_statements"),
      chat::answering_stage<app_control::pc_action_stage>("pc_actions"),
      chat::answering_stage<shopify::shop_answer_stage>("shop_answer"),
      chat::answering_stage<routing::routing_stage>("routing"),
      turn::declare_stage<chat::cloud_answer_stage>("cloud_answer"),
      turn::declare_stage<chat::provider_answer_stage>("provider_answer"),
  };
}

}  // namespace mirevast::app
