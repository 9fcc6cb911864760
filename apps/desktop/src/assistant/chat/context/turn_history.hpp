#pragma once
// The stored messages a model turn reads: the newest ones, as many as its context budget lets
// the model see (at least those a referring phrase is resolved in), found from the
// conversation's end; the whole conversation only when the message says the assistant said
// something that a source of the turn then looks up in all of it. A long conversation then costs a
// turn no more than a short one.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <span>
#include <string_view>
#include <vector>

#include "assistant/chat/chat_error.hpp"
#include "assistant/chat/conversations/conversation_record.hpp"
#include "turn/context_source.hpp"

namespace mirevast::chat {

// Oldest first, the message of this turn (stored before) last: a question asked again after
// its answer broke off is read without that answer, which the new one replaces.
std::expected<std::vector<MessageRecord>, ChatError> read_turn_history(
    sqlite3* db, std::int64_t conversation_id, std::string_view message,
    std::span<const turn::ContextSource> sources);

}  // namespace mirevast::chat
