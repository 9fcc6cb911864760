#include "assistant/chat/context/turn_history.hpp"

#include <algorithm>
#include "domains/answer_checks/claim_grounding.hpp"

#include "assistant/chat/context/context_budget.hpp"
#include "assistant/chat/conversations/conversation_store.hpp"
#include "assistant/chat/referring_expression.hpp"

namespace mirevast::chat {

std::expected<std::vector<MessageRecord>, ChatError> read_turn_history(sqlite3* db,
                                                                       std::int64_t conversation_id,
                                                                       std::string_view message) {
  if (answer_checks::find_attributed_claim(message)) {
    return list_messages(db, conversation_id);
  }
  std::size_t wanted = classify_turn_complexity(message).history_messages;
  // A reference is resolved in more messages than a short turn shows the model.
  if (detect_referring_phrase(message)) {
    wanted = std::max(wanted, kReferenceWindow);
  }
  return list_last_messages(db, conversation_id, wanted);
}

}  // namespace mirevast::chat
