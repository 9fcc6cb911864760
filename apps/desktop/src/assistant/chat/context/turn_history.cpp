/*
 * Decides how much of a conversation to load for a turn, loads it, and drops a trailing answer
 * that broke off. The size follows from the message and from what the context sources ask for.
 */
#include "assistant/chat/context/turn_history.hpp"

#include <algorithm>
#include <utility>

#include "assistant/chat/context/context_budget.hpp"
#include "assistant/chat/conversations/conversation_store.hpp"
#include "assistant/chat/referring_expression.hpp"
#include "assistant/chat/streamed_reply.hpp"
#include "base/try.hpp"

namespace mirevast::chat {

namespace {

// Only the very last message is looked at, so a cut-off answer further back stays in the history.
std::vector<MessageRecord> without_broken_answer(std::vector<MessageRecord> history) {
  if (!history.empty() && history.back().role == "assistant" &&
      is_cut_off_answer(history.back().content)) {
    history.pop_back();
  }
  return history;
}

std::expected<std::vector<MessageRecord>, ChatError> stored_history(
    sqlite3* db, std::int64_t conversation_id, std::string_view message,
    std::span<const turn::ContextSource> sources) {
  // One source that asks for it is enough; a source without this check never does.
  const bool whole = std::ranges::any_of(sources, [&](const turn::ContextSource& source) {
    return source.needs_whole_conversation != nullptr && source.needs_whole_conversation(message);
  });
  if (whole) {
    return list_messages(db, conversation_id);
  }
  // The same classification sets the window in `build_turn_context`, so what is loaded covers what
  // is shown.
  std::size_t wanted = classify_turn_complexity(message).history_messages;
  // A reference is resolved in more messages than a short turn shows the model.
  if (detect_referring_phrase(message)) {
    // The larger count wins, so a reference can widen the read but never narrow it.
    wanted = std::max(wanted, kReferenceWindow);
  }
  return list_last_messages(db, conversation_id, wanted);
}

}  // namespace

std::expected<std::vector<MessageRecord>, ChatError> read_turn_history(
    sqlite3* db, std::int64_t conversation_id, std::string_view message,
    std::span<const turn::ContextSource> sources) {
  MIREVAST_TRY(std::vector<MessageRecord> history,
               stored_history(db, conversation_id, message, sources));
  return without_broken_answer(std::move(history));
}

}  // namespace mirevast::chat
