/*
 * Answers a chat turn through the hosted chat, from reading the account to handing the text to
 * finish_cloud_answer. The two stages at the end return go_on when the turn is not theirs to
 * answer, and otherwise reach stream_cloud_chat directly or by way of run_cloud_chat_turn.
 * stream_cloud_chat builds the context, turns it into messages and gets an optional CloudAnswer
 * from the agent run or from one plain stream. An empty optional from the plain stream means that
 * the turn is already closed, by an error event or a stop, so nothing is settled after it.
 */
#include "assistant/chat/cloud_turn.hpp"

#include <chrono>

#include "assistant/chat/agent_road.hpp"
#include "assistant/chat/chat_service.hpp"
#include "assistant/chat/cloud_answer.hpp"
#include "assistant/chat/hosted_messages.hpp"
#include "assistant/chat/model_context.hpp"
#include "assistant/chat/plain_stream.hpp"
#include "assistant/chat/stopped_generation.hpp"
#include "assistant/chat/turn_connection.hpp"
#include "assistant/chat/turn_stage.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "cloud/function_post.hpp"
#include "cloud/session_store.hpp"
#include "logging/correlation.hpp"
#include "logging/logging.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kTarget = "mirevast::chat";
constexpr std::string_view kEmpty = "Die Antwort kam leer zurück.";

using TurnClock = std::chrono::steady_clock;
using ChatKind = cloud::CloudChatError::Kind;

void send_turn_error(const ChatEventSink& sink, std::string_view kind, std::string_view message) {
  send_chat_event(sink, event::Error{std::string(kind), std::string(message)});
}

// A service failure as the page shows it; only an expired session changes anything here.
void report_chat_failure(runtime::AppState& state, const ChatEventSink& sink,
                         const cloud::CloudChatError& error) {
  switch (error.kind) {
    // The result of the deletion is dropped, so the page is told to sign in again even if removing
    // the stored session fails.
    case ChatKind::session_expired:
      (void)cloud::delete_cloud_session(*state.secrets);
      send_turn_error(sink, "cloud_session_expired",
                      "Deine Sitzung ist abgelaufen. Bitte melde dich erneut an.");
      return;
    case ChatKind::quota_exceeded:
      send_turn_error(sink, "usage_limit_reached", cloud::describe_chat_error(error));
      return;
    default: {
      const std::string text = cloud::describe_chat_error(error);
      logging::error(kTarget, "cloud chat send failed", {{"error", text}});
      send_turn_error(sink, kCloudUnavailableKind, text);
    }
  }
}

// The answer of a stream that ended, or none when the turn ended with an error event. A stream
// given up for its limits or a broken connection after some text keeps what was shown, marked
// as incomplete, like one that ended early.
std::optional<CloudAnswer> streamed_answer(
    const ChatEventSink& sink, PlainStreamState& stream,
    const std::expected<cloud::StreamOutcome, cloud::CloudChatError>& result) {
  // answer_by_stream lets a failed result through only after some text has arrived, so the branch
  // below for a stream without text always has a result to go by.
  const bool broken = !result || result->kind == cloud::StreamOutcome::Kind::broken;
  if (!result) {
    stream.detail = cloud::describe_chat_error(result.error());
  }
  if (!stream.text_received) {
    // The most specific cause wins: a detail from the stream, then the notice of an interruption,
    // and kEmpty only for a stream that ended normally without text.
    const std::string_view message = stream.detail ? std::string_view(*stream.detail)
                                     : stream.interrupted || broken ? kInterruptedAnswer
                                                                    : kEmpty;
    logging::warn(kTarget, "stream produced no usable answer; not retrying",
                  {{"detail", std::string(message)}});
    send_turn_error(sink, kCloudUnavailableKind, message);
    return std::nullopt;
  }
  std::string reply = stream.reply.text();
  std::string streamed = stream.reply.shown();
  if (stream.interrupted || broken) {
    // The note goes into both copies and out as a token because settling_event compares the two
    // later: if `streamed` lacked it, the note would count as unsent and go out a second time.
    reply += kInterruptedNote;
    streamed += kInterruptedNote;
    send_chat_event(sink, event::Token{std::string(kInterruptedNote)});
  }
  if (stream.detail) {
    logging::warn(kTarget, "streamed reply ended early: " + *stream.detail);
  }
  return CloudAnswer{std::move(reply), std::move(streamed)};
}

// One answer without tools, shown while it streams.
std::expected<std::optional<CloudAnswer>, ChatError> answer_by_stream(
    runtime::AppState& state, const ChatEventSink& sink, const CloudAnswerBasis& turn,
    const cloud::CloudSettings& settings, const cloud::CloudSession& session, Json messages) {
  const auto flow = logging::start_correlation_flow(logging::CorrelationFlow::provider_call);
  logging::info(kTarget, "provider call started",
                {{"correlation_id", flow.id.to_string()},
                 {"model", std::string(cloud::kHostedChatModel)},
                 {"messages", std::to_string(messages.size())}});
  PlainStreamState stream(sink);
  const auto result = cloud::stream_hosted_chat(
      {.settings = settings,
       .access_token = session.access_token.view(),
       .model = cloud::kHostedChatModel,
       .messages = std::move(messages),
       .tools = std::nullopt,
       .run_id = std::nullopt,
       .limits = state.service<ChatService>().hosted_chat_limits},
      [&stream](const cloud::HostedChatEvent& event) {
        return handle_plain_stream_event(event, stream);
      },
      [&sink] { return sink.stop_requested(); });
  // The second look at the stop flag catches a stop that arrives while finish() runs. It comes
  // before the result is examined, so a stopped turn is stored with the text already shown and is
  // not reported as a service failure.
  if (!sink.stop_requested()) {
    stream.reply.finish();
  }
  if (sink.stop_requested()) {
    MIREVAST_TRY(with_turn_connection(state, [&](sqlite3* db) {
      return finish_stopped_generation(db, sink, stream.reply.shown(), turn.conversation.id,
                                       turn.input_mode);
    }));
    return std::nullopt;
  }
  // Only an unreachable service after some text keeps that text and goes on to streamed_answer.
  // Unreachable without text, or quota_exceeded at any point, ends as an error event.
  const bool gave_up_after_text =
      !result && result.error().kind == ChatKind::unreachable && stream.text_received;
  if (!result && !gave_up_after_text) {
    report_chat_failure(state, sink, result.error());
    return std::nullopt;
  }
  if (result && result->kind == cloud::StreamOutcome::Kind::buffered) {
    logging::info(kTarget, "backend answered buffered rather than streamed");
    // No tokens were sent, so `streamed` stays empty and settling_event later sends the whole
    // reply as one token.
    return CloudAnswer{result->reply, std::nullopt};
  }
  return streamed_answer(sink, stream, result);
}

// The hosted chat answers a signed-in account also with the cloud switched off; the knowledge
// graph is read only in cloud mode.
std::optional<TurnCloud> turn_cloud(const cloud::CloudSettings& settings,
                                    const cloud::CloudSession& session) {
  if (!settings.enabled) {
    return std::nullopt;
  }
  return TurnCloud{{settings, std::string(session.access_token.view())}, session.user_id};
}

}  // namespace

// Reads the account itself, for a caller that holds neither settings nor session. A failed lookup
// ends the turn with an error, whereas a lookup that finds no session is a normal outcome: one
// event, then success.
std::expected<void, ChatError> run_cloud_chat_turn(runtime::AppState& state,
                                                   const ChatEventSink& sink,
                                                   const CloudAnswerBasis& turn) {
  MIREVAST_TRY(const cloud::CloudSettings settings, with_turn_connection(state, [](sqlite3* db) {
                 return cloud::load_cloud_settings(db);
               }));
  MIREVAST_TRY(const std::optional<cloud::CloudSession> session,
               in_chat_terms(cloud::current_cloud_session(*state.secrets, settings)));
  if (!session) {
    send_turn_error(sink, "cloud_auth_required", cloud::kSignInRequired);
    return {};
  }
  return stream_cloud_chat(state, sink, turn, settings, *session);
}

std::expected<void, ChatError> stream_cloud_chat(runtime::AppState& state,
                                                 const ChatEventSink& sink,
                                                 const CloudAnswerBasis& turn,
                                                 const cloud::CloudSettings& settings,
                                                 const cloud::CloudSession& session) {
  const auto started = TurnClock::now();
  const std::optional<TurnCloud> cloud = turn_cloud(settings, session);
  MIREVAST_TRY(const TurnContext context,
               model_turn_context(state, turn, {settings, &session}, cloud ? &*cloud : nullptr));
  // The domain time covers building the context. The model clock starts once the messages are
  // converted and runs until finish_cloud_answer reads it, so it spans the whole agent run or
  // stream.
  AnswerTiming timing;
  timing.latency.domain = TurnClock::now() - started;
  Json messages = hosted_chat_messages(context.messages);
  timing.model_started = TurnClock::now();

  std::optional<CloudAnswer> answer;
  // A resumed run takes the agent road whatever its module, because answer_by_stream sends neither
  // a run id nor tools and could not continue it.
  if (turn.resumed || turn.conversation.module == "chat") {
    MIREVAST_TRY(answer, answer_with_agent(state, sink, {turn, settings, session, messages}));
  } else {
    MIREVAST_TRY(answer,
                 answer_by_stream(state, sink, turn, settings, session, std::move(messages)));
  }
  if (!answer) {
    return {};
  }
  return finish_cloud_answer(state, sink, turn, context, std::move(*answer), timing);
}

StageResult resumed_run_stage(const TurnView<turn::Reads<TraceSlot>, turn::Writes<>>& turn) {
  const StagedTurn& staged = turn.turn();
  if (!resume_requested(staged.input)) {
    return StageEnd::go_on;
  }
  // The confirmations are held by reference, so staged.input has to outlive this call. The run id
  // is dereferenced only behind the check above.
  MIREVAST_TRY(run_cloud_chat_turn(
      staged.state, staged.sink,
      CloudAnswerBasis{{.conversation = staged.conversation,
                        .content = staged.input.content,
                        .input_mode = staged.input_mode,
                        .trace = turn.get<TraceSlot>(),
                        .cost_class = turn::cost_class_name(turn::RouteFacts{}.cost_class)},
                       ResumedRun{std::string(base::trim_white_space(*staged.input.resume_run_id)),
                                  staged.input.confirmations}}));
  // Also reached when only an error event was sent, for instance with nobody signed in: the turn
  // then counts as answered too.
  return StageEnd::answered;
}

// Takes the session and settings that the turn already carries instead of reading them again.
// settings.enabled is not tested here; with the cloud switched off, turn_cloud only withholds the
// graph access. `resumed` stays empty, so the module alone picks the road.
StageResult cloud_answer_stage(const AnswerView& turn) {
  const StagedTurn& staged = turn.turn();
  const cloud::CloudSettings& cloud_settings = staged.account.settings;
  const std::optional<cloud::CloudSession>& session = turn.get<SessionSlot>();
  if (!session || !cloud::functions_configured(cloud_settings)) {
    return StageEnd::go_on;
  }
  MIREVAST_TRY(stream_cloud_chat(staged.state, staged.sink, CloudAnswerBasis{answer_basis(turn)},
                                 cloud_settings, *session));
  return StageEnd::answered;
}

}  // namespace mirevast::chat
