#pragma once
// A provider's failure as the page sees it: an "error" event whose kind names the failure
// ("no_api_key", "local_unavailable", …) and whose message is the provider error's text.

#include "ai_diru/ai_error.hpp"
#include "assistant/chat/chat_event.hpp"

namespace mirevast::chat {

event::Error provider_error_event(const ai::AiError& error);

}  // namespace mirevast::chat
