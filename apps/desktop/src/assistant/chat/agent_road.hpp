#pragma once
// A cloud turn on which the hosted AI chat drives an agent run: a new run on the turn's
// conversation in the "chat" module, or the paused run the user answers with decisions on its
// held steps (or a plain "continue"). The model's text is shown while it writes; what the run
// did is reported on the turn's channel — each new step, then either the steps waiting for a
// decision or the note that the run can no longer be continued. Problems the user can act on
// are error events, and the turn then ends without an answer.

#include <expected>
#include <optional>
#include <string_view>

#include "assistant/chat/chat_error.hpp"
#include "assistant/chat/chat_event_sink.hpp"
#include "assistant/chat/cloud_answer.hpp"
#include "assistant/chat/cloud_turn.hpp"
#include "base/json.hpp"
#include "cloud/cloud_session.hpp"
#include "cloud/hosted_settings.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::chat {

inline constexpr std::string_view kNotResumableNote =
    "Dieser Vorgang konnte nicht gespeichert werden und lässt sich nicht fortsetzen. Was oben als "
    "erledigt steht, ist erledigt und bleibt bestehen. Bitte vor einem neuen Anlauf kurz "
    "nachsehen, was schon da ist.";

// The error kind of a turn that found no cloud before any word or step, on either road.
inline constexpr std::string_view kCloudUnavailableKind = "cloud_unavailable";

// Whether an answer is only the note a run left while it waits for decisions ("Wartet auf eine
// Freigabe."): no words of the model, and no longer true once the run goes on.
bool is_waiting_note(std::string_view answer);

struct AgentRoad {
  const CloudAnswerBasis& turn;
  const cloud::CloudSettings& settings;
  const cloud::CloudSession& session;
  const Json& messages;  // the turn's context as the hosted chat reads it: a new run's start
};

// The run's answer and what of it was shown; none when the turn already ended (an error event,
// or a stop, which stores what was shown). The database, the session and the account scope
// failing underneath are the turn's error.
std::expected<std::optional<CloudAnswer>, ChatError> answer_with_agent(runtime::AppState& state,
                                                                       const ChatEventSink& sink,
                                                                       const AgentRoad& road);

}  // namespace mirevast::chat
