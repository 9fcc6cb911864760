#include "assistant/agent/model/edge_model.hpp"

#include <optional>
#include <variant>

#include "assistant/agent/model/edge_tool_list.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::agent {

namespace {

constexpr std::string_view kCancelled = "Abgebrochen.";

// What one round gathered from its events.
struct RoundState {
  ModelReply reply;
  std::optional<std::string> error;
};

void take_event(const cloud::HostedChatEvent& event, RoundState& round, const ModelTextSink& sink) {
  if (const auto* delta = std::get_if<cloud::hosted_event::Delta>(&event)) {
    if (sink) {
      sink(delta->text);
    }
    round.reply.text += delta->text;
  } else if (const auto* call = std::get_if<cloud::hosted_event::ToolUse>(&event)) {
    round.reply.calls.push_back({call->id, call->name, call->input});
  } else if (const auto* failed = std::get_if<cloud::hosted_event::Error>(&event)) {
    round.error = failed->message;
  } else if (const auto& done = std::get<cloud::hosted_event::Done>(event); !done.complete) {
    round.error = std::string(kInterruptedRound);
  }
}

std::expected<ModelReply, std::string> edge_round_answer(RoundState round) {
  if (!round.error) {
    return std::move(round.reply);
  }
  if (round.reply.calls.empty() && base::trim_white_space(round.reply.text).empty()) {
    return std::unexpected(std::move(*round.error));
  }
  round.reply.calls.clear();
  round.reply.text += "\n\n" + *round.error;
  return std::move(round.reply);
}

}  // namespace

bool EdgeModel::cancelled() const {
  return options_.cancel && options_.cancel->load();
}

std::expected<ModelReply, std::string> EdgeModel::complete(
    std::string_view run_id, const std::vector<Json>& conversation,
    const std::vector<ToolDefinition>& tools) {
  RoundState round;
  const cloud::HostedChatHandler on_event = [&](const cloud::HostedChatEvent& event) {
    take_event(event, round, options_.text_sink);
    return !cancelled();
  };
  cloud::HostedChatStopCheck stop = nullptr;
  if (options_.cancel) {
    stop = [this] { return cancelled(); };
  }
  const auto outcome = cloud::stream_hosted_chat(
      {.settings = settings_,
       .access_token = access_token_.view(),
       .model = cloud::kHostedChatModel,
       .messages = Json(conversation),
       .tools = tools.empty() ? std::nullopt : std::optional<Json>(build_edge_model_input(tools)),
       .run_id = run_id.empty() ? std::nullopt : std::optional<std::string>(run_id),
       .limits = options_.limits},
      on_event, stop);
  if (cancelled()) {
    return std::unexpected(std::string(kCancelled));
  }
  unreachable_ = !outcome && outcome.error().kind == cloud::CloudChatError::Kind::unreachable;
  if (!outcome) {
    session_expired_ = outcome.error().kind == cloud::CloudChatError::Kind::session_expired;
    return std::unexpected(cloud::describe_chat_error(outcome.error()));
  }
  if (outcome->kind == cloud::StreamOutcome::Kind::buffered) {
    return std::unexpected(std::string(kNoToolFlow));
  }
  if (outcome->kind == cloud::StreamOutcome::Kind::broken) {
    return std::unexpected(std::string(cloud::kReplyStalled));
  }
  return edge_round_answer(std::move(round));
}

}  // namespace mirevast::agent
