#include "domains/chat/run_resumption.hpp"

#include <fmt/format.h>

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "domains/agent/agent_error_commands.hpp"
#include "domains/agent/agent_tasks.hpp"
#include "domains/agent/run_summaries.hpp"
#include "domains/chat/turn_connection.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kAuthRequiredKind = "cloud_auth_required";
constexpr std::string_view kUnknownKind = "unknown";
constexpr std::string_view kWaitingForOne = "Wartet auf eine Freigabe.";
constexpr std::string_view kWaitingForMany = "Wartet auf {} Freigaben.";

void send_error(const ChatEventSink& sink, std::string_view kind, std::string message) {
  send_chat_event(sink, event::Error{std::string(kind), std::move(message)});
}

// What stops the turn itself; every other refusal is told to the owner as an event.
std::optional<ChatError> turn_failure(const agent::AgentError& error) {
  using Kind = agent::AgentError::Kind;
  switch (error.kind) {
    case Kind::database:
      return ChatError{ChatError::Kind::database, error.detail};
    case Kind::session_failed:
      return chat_error(std::get<cloud::SessionError>(error.cause));
    case Kind::account:
      return chat_error(std::get<account::AccountError>(error.cause));
    default:
      return std::nullopt;
  }
}

void report_new_steps(const ChatEventSink& sink, const agent::TaskLeg& leg) {
  const auto& steps = leg.report.memory.steps;
  for (std::size_t i = leg.earlier_steps; i < steps.size(); ++i) {
    const agent::StepRecord& step = steps[i];
    send_chat_event(sink,
                    event::ToolStep{step.tool, std::string(agent::outcome_status_name(step.status)),
                                    step.message, step.evidence, step.replayed});
  }
}

void report_open_calls(runtime::AppState& state, const ChatEventSink& sink,
                       const agent::RunReport& report) {
  if (report.end != agent::RunPhase::awaiting_confirmation) {
    return;
  }
  for (const Json& call : agent::owner_pending_summaries(state, report.memory.pending)) {
    send_chat_event(sink,
                    event::NeedsConfirmation{.run_id = report.run_id,
                                             .call_id = call["callId"],
                                             .tool = call["tool"],
                                             .summary = call["summary"],
                                             .arguments = call["arguments"],
                                             .risk = call["risk"],
                                             .details = call.value("details", Json(nullptr))});
  }
}

// The model's last words; without any, why the run stopped or what it waits for.
std::string leg_answer(const agent::RunReport& report) {
  if (!base::is_blank(report.text)) {
    return report.text;
  }
  if (report.stop) {
    return agent::stop_reason_text(*report.stop);
  }
  const std::size_t waiting = agent::open_confirmations(report.memory.pending).size();
  if (report.end != agent::RunPhase::awaiting_confirmation || waiting == 0) {
    return {};
  }
  return waiting == 1 ? std::string(kWaitingForOne) : fmt::format(kWaitingForMany, waiting);
}

}  // namespace

std::expected<std::optional<std::string>, ChatError> resume_run_from_chat(
    runtime::AppState& state, const ChatEventSink& sink, std::string_view run_id,
    const std::vector<agent::ConfirmationInput>& confirmations, std::string_view content) {
  MIREVAST_TRY(const cloud::CloudSettings settings, with_turn_connection(state, [](sqlite3* db) {
                 return cloud::load_cloud_settings(db);
               }));
  MIREVAST_TRY(const std::optional<cloud::CloudSession> session,
               in_chat_terms(cloud::current_cloud_session(*state.secrets, settings)));
  if (!session) {
    send_error(sink, kAuthRequiredKind, std::string(cloud::kSignInRequired));
    return std::nullopt;
  }
  const agent::TaskRequest request{.prompt = std::string(content),
                                   .run_id = std::string(base::trim_white_space(run_id)),
                                   .confirmations = confirmations,
                                   .modules = std::nullopt};
  agent::TaskSetup setup;
  setup.cancel = sink.stop_flag;
  auto leg = agent::run_task_leg(state, request, setup);
  if (!leg) {
    if (auto failure = turn_failure(leg.error())) {
      return std::unexpected(std::move(*failure));
    }
    const bool signed_out = leg.error().kind == agent::AgentError::Kind::sign_in_required;
    send_error(sink, signed_out ? kAuthRequiredKind : kUnknownKind,
               agent::to_failure(leg.error()).message);
    return std::nullopt;
  }
  report_new_steps(sink, *leg);
  if (!leg->report.fully_recorded) {
    send_chat_event(sink, event::NotResumable{std::string(kNotResumableNote)});
  } else {
    report_open_calls(state, sink, leg->report);
  }
  return leg_answer(leg->report);
}

}  // namespace mirevast::chat
