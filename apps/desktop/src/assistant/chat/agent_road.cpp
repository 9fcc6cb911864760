/*
 * Drives one leg of an agent run for a chat turn and turns its outcome into chat events and an
 * answer. answer_with_agent builds the model, starts or continues the run through run_task_leg,
 * and then reads two sources: the report of the leg and what the model met on its way. Text
 * reaches the page while the leg runs; steps and open confirmations follow once it is over. An
 * empty result means the turn has already ended through an event or a stop, and an unexpected one
 * is the turn's own error.
 */
#include "assistant/chat/agent_road.hpp"

#include <fmt/format.h>

#include "assistant/agent/agent_error_commands.hpp"
#include "assistant/agent/agent_tasks.hpp"
#include "assistant/agent/model/edge_model.hpp"
#include "assistant/agent/run/run_summaries.hpp"
#include "assistant/chat/chat_service.hpp"
#include "assistant/chat/context/context_markers.hpp"
#include "assistant/chat/stopped_generation.hpp"
#include "assistant/chat/streamed_reply.hpp"
#include "assistant/chat/turn_connection.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/session_store.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kAuthRequiredKind = "cloud_auth_required";
constexpr std::string_view kSessionExpiredKind = "cloud_session_expired";
constexpr std::string_view kSessionExpired =
    "Deine Sitzung ist abgelaufen. Bitte melde dich erneut an.";
constexpr std::string_view kUnknownKind = "unknown";
constexpr std::string_view kWaitingForOne = "Wartet auf eine Freigabe.";
// This format and the two pieces below must change together: leg_answer writes the note with the
// format, and is_waiting_note recognises it by the pieces.
constexpr std::string_view kWaitingForMany = "Wartet auf {} Freigaben.";
constexpr std::string_view kWaitingForManyStart = "Wartet auf ";
constexpr std::string_view kWaitingForManyEnd = " Freigaben.";

void send_error(const ChatEventSink& sink, std::string_view kind, std::string message) {
  send_chat_event(sink, event::Error{std::string(kind), std::move(message)});
}

// The turn's model, kept here so that what its rounds met can be read after the run.
class LentModel final : public agent::AgentModel {
 public:
  explicit LentModel(agent::AgentModel& model) : model_(model) {}
  std::expected<agent::ModelReply, std::string> complete(
      std::string_view run_id, const std::vector<Json>& conversation,
      const std::vector<agent::ToolDefinition>& tools) override {
    return model_.complete(run_id, conversation, tools);
  }

 private:
  // Borrowed: the run owns and may destroy this wrapper, while the model behind it has to live
  // until the leg is over.
  agent::AgentModel& model_;
};

// What stops the turn itself; every other refusal is told to the owner as an event.
std::optional<ChatError> turn_failure(const agent::AgentError& error) {
  using Kind = agent::AgentError::Kind;
  // std::get throws when the cause holds another type, so each kind here relies on its matching
  // cause.
  switch (error.kind) {
    case Kind::database:
      return ChatError{ChatError::Kind::database, error.detail};
    case Kind::session_failed:
      return chat_error(std::get<cloud::SessionError>(error.cause));
    case Kind::account:
      return chat_error(std::get<tools::ToolError>(error.cause));
    default:
      return std::nullopt;
  }
}

void report_new_steps(const ChatEventSink& sink, const agent::TaskLeg& leg) {
  const auto& steps = leg.report.memory.steps;
  // Steps of earlier legs were there before this one began. With 3 earlier steps and 5 in memory,
  // only those at index 3 and 4 are sent.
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
    // The keys are those summarize_pending_call writes. "details" is optional there, so it alone
    // is read with a fallback.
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
  // The order matters: words of the model win over the stop reason, and the stop reason wins over
  // the waiting note. Three open calls without text or stop give "Wartet auf 3 Freigaben."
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

// What the page was shown, completed by the run's last words when they are not among it: a
// limit, a failed round or the model's error stays visible and stored.
std::string run_answer(const std::string& shown, const agent::RunReport& report) {
  const std::string last = strip_context_tags(leg_answer(report));
  if (base::is_blank(shown)) {
    return last;
  }
  // The last words are usually part of what was streamed already; adding them again would show
  // them twice.
  if (base::is_blank(last) || shown.find(last) != std::string::npos) {
    return shown;
  }
  // The stream broke off early: with "Ich habe" shown and "Ich habe alles." as the last words, the
  // longer text replaces the shorter one. Unrelated texts are joined by a blank line instead.
  if (last.starts_with(shown)) {
    return last;
  }
  return shown + "\n\n" + last;
}

agent::TaskRequest leg_request(const AgentRoad& road) {
  const CloudAnswerBasis& turn = road.turn;
  // A continued run gets no conversation, because its own stored memory holds it. It is found by
  // its id, and the decisions travel as confirmations.
  if (turn.resumed) {
    return {.prompt = std::string(turn.content),
            .run_id = turn.resumed->run_id,
            .confirmations = turn.resumed->confirmations,
            .modules = std::nullopt};
  }
  return {.prompt = std::string(turn.content),
          .run_id = std::nullopt,
          .confirmations = {},
          .modules = std::nullopt,
          .conversation = std::vector<Json>(road.messages.begin(), road.messages.end())};
}

// The run ended at its first question to the model: nothing was shown, carried out or
// proposed.
bool nothing_done(std::string_view shown, const agent::RunReport& report) {
  // Each condition guards something that would be lost if the turn ended without an answer: text
  // on the page, a recorded step, or a round still being worked on.
  return base::is_blank(shown) && report.memory.steps.empty() && !report.memory.pending &&
         report.stop && report.stop->kind == agent::StopReason::Kind::model_failed;
}

// The run refused or could not start: the turn's error, or an event for the owner.
std::expected<std::optional<CloudAnswer>, ChatError> refused_leg(const ChatEventSink& sink,
                                                                 const agent::AgentError& error) {
  // Failures of the turn itself go back to the caller without an event here. The other refusals
  // are sent as an event, and the empty result then says that the turn is over.
  if (auto failure = turn_failure(error)) {
    return std::unexpected(std::move(*failure));
  }
  const bool signed_out = error.kind == agent::AgentError::Kind::sign_in_required;
  send_error(sink, signed_out ? kAuthRequiredKind : kUnknownKind, agent::to_failure(error).message);
  return std::nullopt;
}

}  // namespace

bool is_waiting_note(std::string_view answer) {
  if (answer == kWaitingForOne) {
    return true;
  }
  if (!answer.starts_with(kWaitingForManyStart) || !answer.ends_with(kWaitingForManyEnd)) {
    return false;
  }
  // For "Wartet auf Freigaben." the two pieces share one space: 21 characters minus 11 and 11
  // wraps round to npos, substr then yields "Freigaben.", and the digit test below refuses it.
  // "Wartet auf 3 Freigaben." yields "3" and passes.
  const std::string_view count =
      answer.substr(kWaitingForManyStart.size(),
                    answer.size() - kWaitingForManyStart.size() - kWaitingForManyEnd.size());
  return !count.empty() && count.find_first_not_of("0123456789") == std::string_view::npos;
}

std::expected<std::optional<CloudAnswer>, ChatError> answer_with_agent(runtime::AppState& state,
                                                                       const ChatEventSink& sink,
                                                                       const AgentRoad& road) {
  // Declared before the model, whose text sink refers to it, so it is destroyed after the model.
  StreamedReply shown(sink);
  agent::EdgeModel model(road.settings, platform::SecretText(road.session.access_token.view()),
                         {.text_sink = [&shown](std::string_view piece) { shown.receive(piece); },
                          .cancel = sink.stop_flag,
                          .limits = state.service<ChatService>().hosted_chat_limits});
  agent::TaskSetup setup;
  // The run wants to own its model, so it gets a wrapper; session_expired and unreachable can then
  // still be asked of the real one below.
  setup.model = [&model](runtime::AppState&)
      -> std::expected<std::unique_ptr<agent::AgentModel>, agent::AgentError> {
    return std::make_unique<LentModel>(model);
  };
  // The model and the run watch the same flag, so one stop by the user reaches both.
  setup.cancel = sink.stop_flag;
  auto leg = agent::run_task_leg(state, leg_request(road), setup);
  if (!leg) {
    return refused_leg(sink, leg.error());
  }
  // Closes the streamed text before the steps are sent and before shown() is read for the answer.
  shown.finish();
  // Sent ahead of the early returns below, so steps already carried out are reported even when the
  // turn ends without an answer.
  report_new_steps(sink, *leg);
  if (model.session_expired()) {
    // As on the plain road: the next turn asks for a sign-in instead of failing again.
    (void)cloud::delete_cloud_session(*state.secrets);
    send_error(sink, kSessionExpiredKind, std::string(kSessionExpired));
    return std::nullopt;
  }
  // Being unreachable is not enough: a run that lost the cloud after its first step falls through,
  // and its answer names what stopped it.
  if (model.unreachable() && nothing_done(shown.shown(), leg->report)) {
    // No answer to keep: the page says the cloud was not reached and offers to ask again.
    send_error(sink, kCloudUnavailableKind, std::string(cloud::kCloudUnreachableText));
    return std::nullopt;
  }
  // An incompletely recorded run cannot be continued, so its open calls are not offered for a
  // decision that could not take effect.
  if (!leg->report.fully_recorded) {
    send_chat_event(sink, event::NotResumable{std::string(kNotResumableNote)});
  } else {
    report_open_calls(state, sink, leg->report);
  }
  // A stop keeps what the user saw, not the run's note that it was stopped.
  if (sink.stop_requested()) {
    MIREVAST_TRY(with_turn_connection(state, [&](sqlite3* db) {
      return finish_stopped_generation(db, sink, shown.shown(), road.turn.conversation.id,
                                       road.turn.input_mode);
    }));
    return std::nullopt;
  }
  std::string answer = run_answer(shown.shown(), leg->report);
  // Stays empty when nothing was streamed, which keeps an answer made only of the run's own note
  // apart from one the page has already seen in part.
  std::optional<std::string> streamed;
  if (!shown.shown().empty()) {
    streamed = shown.shown();
  }
  return CloudAnswer{std::move(answer), std::move(streamed)};
}

}  // namespace mirevast::chat
