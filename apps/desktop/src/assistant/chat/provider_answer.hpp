#pragma once
// A turn answered by the configured model provider: provider and key, the context the model
// sees, the answer streamed to the page piece by piece, then stored and closed with "done".
// A stop request is honoured between two pieces of the stream: what was written so far is
// kept as the answer, exactly as when the user stops any other generation. A stream that ends
// before the provider's end marker is shown and stored with a note that it is incomplete.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "assistant/chat/answer_view.hpp"
#include "assistant/chat/chat_error.hpp"
#include "assistant/chat/chat_event_sink.hpp"
#include "assistant/chat/context/turn_context.hpp"
#include "assistant/chat/conversations/conversation_record.hpp"
#include "assistant/chat/turn_stage_result.hpp"
#include "runtime/app_state.hpp"
#include "runtime/model_provider.hpp"
#include "turn/memory_slot.hpp"
#include "turn/turn_telemetry.hpp"

namespace mirevast::chat {

// The conversation's own provider and model are preferred to the active pair.
struct ProviderAnswerBasis : AnswerBasis {
  const runtime::ProviderChoice& provider;  // the active pair, when the conversation's
                                            // provider is not registered
  TurnAccount account = {};                 // the sign-in the turn started with
};

// What the provider cannot do (no such provider, no key, a failed call or stream) reaches the
// page as one "error" event and is no failure of the turn. A credential store or database
// failure is, and sends nothing.
std::expected<void, ChatError> answer_with_provider(runtime::AppState& state,
                                                    const ChatEventSink& sink,
                                                    const ProviderAnswerBasis& turn);

// The last stage: the provider set up on this device answers a signed-out user.
StageResult provider_answer_stage(const AnswerView& turn);

}  // namespace mirevast::chat
