#pragma once
// The end of an answer the user stopped while it streamed: what was already written is kept as
// the assistant's message, or the page learns that nothing came.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <string_view>

#include "assistant/chat/chat_error.hpp"
#include "assistant/chat/chat_event_sink.hpp"

namespace mirevast::chat {

// Nothing but blanks written: a "cancelled" error event ("Abgebrochen.") and nothing stored.
// Otherwise the text is stored without context markers, in the place of a broken answer that
// ends the conversation (the question was asked again), and the turn ends with "done". A failed
// store or touch ends with the database error and sends no event; a stored message stays.
std::expected<void, ChatError> finish_stopped_generation(sqlite3* db, const ChatEventSink& sink,
                                                         std::string_view partial,
                                                         std::int64_t conversation_id,
                                                         std::string_view input_mode);

}  // namespace mirevast::chat
