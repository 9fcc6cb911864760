#pragma once
// Continuing a paused agent run from the chat: the owner's decisions on its held steps (or a
// plain "continue") go to the run of the signed-in account, one leg of it runs on the agent's
// model, and what the leg did is reported on the turn's channel — each new step, then either
// the steps waiting for a decision or the note that the run can no longer be continued. Problems
// the owner can act on are error events; the turn then ends without an answer.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/agent/confirmation.hpp"
#include "domains/chat/chat_error.hpp"
#include "domains/chat/chat_event_sink.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::chat {

inline constexpr std::string_view kNotResumableNote =
    "Dieser Vorgang konnte nicht gespeichert werden und lässt sich nicht fortsetzen. Was oben als "
    "erledigt steht, ist erledigt und bleibt bestehen. Bitte vor einem neuen Anlauf kurz "
    "nachsehen, was schon da ist.";

// The run's answer to show and store; none when the turn ended with an error event. The
// settings, the session and the database failing underneath are the turn's error.
std::expected<std::optional<std::string>, ChatError> resume_run_from_chat(
    runtime::AppState& state, const ChatEventSink& sink, std::string_view run_id,
    const std::vector<agent::ConfirmationInput>& confirmations, std::string_view content);

}  // namespace mirevast::chat
