#include "assistant/chat/stopped_generation.hpp"

#include "assistant/chat/context/context_markers.hpp"
#include "assistant/chat/conversations/conversation_store.hpp"
#include "assistant/chat/streamed_reply.hpp"
#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "logging/logging.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kTarget = "mirevast::chat";

}  // namespace

std::expected<void, ChatError> finish_stopped_generation(sqlite3* db, const ChatEventSink& sink,
                                                         std::string_view partial,
                                                         std::int64_t conversation_id,
                                                         std::string_view input_mode) {
  logging::info(kTarget, "generation stopped by the customer",
                {{"generation", sink.generation_id}, {"chars", std::to_string(partial.size())}});
  if (base::trim_white_space(partial).empty()) {
    send_chat_event(sink, event::Error{"cancelled", "Abgebrochen."});
    return {};
  }
  // Asked again after a broken answer, what was written stands in that answer's place.
  MIREVAST_TRY(const MessageRecord stored,
               store_answer_replacing(db, conversation_id, strip_context_tags(partial), input_mode,
                                      is_cut_off_answer));
  send_chat_event(sink, event::Done{stored.id, conversation_id, {}});
  return {};
}

}  // namespace mirevast::chat
