#include "assistant/chat/turn_commands.hpp"

#include "assistant/chat/api_service_health.hpp"
#include "assistant/chat/chat_error_commands.hpp"
#include "assistant/chat/chat_turn.hpp"
#include "assistant/chat/model_reach.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/record_argument.hpp"
#include "runtime/build_info.hpp"

namespace mirevast::chat {

namespace {

constexpr auto kOwner = commands::Subsystem::chat;

// The decisions on a paused agent run's steps: a list of them, or absent.
commands::Arg<std::vector<agent::ConfirmationInput>> read_confirmations(
    const commands::Call& call) {
  const auto found = call.args.find("confirmations");
  if (found == call.args.end() || found->is_null()) {
    return std::vector<agent::ConfirmationInput>{};
  }
  return commands::read_record_list_argument(call, "confirmations",
                                             agent::confirmation_input_form());
}

// In the order the turn's arguments are documented: the first that fails refuses the call
// before the turn starts and before anything is sent.
commands::Arg<SentMessage> read_sent_message(const commands::Call& call) {
  SentMessage input;
  MIREVAST_TRY(input.conversation_id, commands::optional_int(call, "conversationId"));
  MIREVAST_TRY(input.content, commands::required_text(call, "content"));
  MIREVAST_TRY(input.input_mode, commands::optional_text(call, "inputMode"));
  MIREVAST_TRY(input.module, commands::optional_text(call, "module"));
  MIREVAST_TRY(input.generation_id, commands::optional_text(call, "generationId"));
  MIREVAST_TRY(input.resume_run_id, commands::optional_text(call, "resumeRunId"));
  MIREVAST_TRY(input.confirmations, read_confirmations(call));
  return input;
}

commands::Outcome send_message(commands::Call& call) {
  MIREVAST_TRY(auto channel, commands::required_channel(call));
  MIREVAST_TRY(SentMessage input, read_sent_message(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(run_chat_turn(*state, std::move(channel), std::move(input)));
  return Json(nullptr);
}

commands::Outcome check_local_backend_health(commands::Call&) {
  return Json(api_service_answers(build_info::kApiBaseUrl, build_info::kVersion));
}

commands::Outcome check_ai_reach(commands::Call& call) {
  MIREVAST_TRY(const bool signed_in, commands::required_bool(call, "signedIn"));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const ModelReach reach, check_model_reach(*state, signed_in));
  return Json{{"road", reach.road}, {"reachable", reach.reachable}};
}

}  // namespace

void register_turn_commands(commands::CommandRegistry& registry) {
  registry.add({"send_message", commands::Kind::async, kOwner, true, send_message});
  registry.add({"check_local_backend_health", commands::Kind::async_no_data, kOwner, false,
                check_local_backend_health});
  registry.add({"check_ai_reach", commands::Kind::async, kOwner, false, check_ai_reach});
}

}  // namespace mirevast::chat
