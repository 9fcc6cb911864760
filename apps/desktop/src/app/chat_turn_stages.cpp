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

chat::TurnStages chat_turn_stages() {
  return {
      .providers =
          {
              turn::declare_provider<turn::SessionSlot, chat::turn_session>(),
              turn::declare_provider<turn::TraceSlot, chat::turn_trace, chat::ChatError>(),
              chat::message_provider<routing::ShopAnswerSlot, shopify::shop_answer_reader>(),
          },
      .stages =
          {
              turn::declare_stage<chat::resumed_run_stage>("resumed_run"),
              chat::answering_stage<memory::memory_request_stage>("memory_requests"),
              chat::answering_stage<learning::profile_statement_stage>("profile_statements"),
              chat::answering_stage<app_control::pc_action_stage>("pc_actions"),
              chat::answering_stage<routing::routing_stage>("routing"),
              turn::declare_stage<chat::cloud_answer_stage>("cloud_answer"),
              turn::declare_stage<chat::provider_answer_stage>("provider_answer"),
          },
  };
}

}  // namespace mirevast::app
