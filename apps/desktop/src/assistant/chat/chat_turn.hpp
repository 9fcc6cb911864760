#pragma once
// One chat turn, the spine of the assistant's chat: the user's message is stored in its
// conversation (a new one is titled from it), then answered by the hosted AI chat of the
// signed-in account (cloud_turn.hpp), or by the configured model provider while nobody is.
// Everything the user sees travels as channel events under the turn's generation id, under
// which the turn can be stopped until it ends.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assistant/agent/calls/confirmation.hpp"
#include "assistant/chat/chat_error.hpp"
#include "runtime/app_state.hpp"
#include "runtime/channel.hpp"

namespace mirevast::chat {

// The arguments of send_message; an absent one gets the turn's default.
struct SentMessage {
  std::optional<std::int64_t> conversation_id;          // none: a new conversation
  std::string content;                                  // stored and answered as written
  std::optional<std::string> input_mode;                // "text"; "voice" for spoken input
  std::optional<std::string> module;                    // of a new conversation: "chat"
  std::optional<std::string> generation_id;             // "gen-" and the nanoseconds since 1970
  std::optional<std::string> resume_run_id;             // a paused agent run to continue
  std::vector<agent::ConfirmationInput> confirmations;  // the decisions on its held steps
};

// Runs on the state's engines and streams to the channel, so that a command, a voice turn or
// a background job runs it alike. Problems the user can act on (no provider, no key, the
// provider's failures) are an "error" event and the turn still succeeds. Storage, credential
// store and account failures end it with their error and send nothing.
std::expected<void, ChatError> run_chat_turn(runtime::AppState& state,
                                             std::shared_ptr<runtime::Channel> channel,
                                             SentMessage input);

}  // namespace mirevast::chat
