#include "domains/chat/context/turn_history.hpp"

#include "domains/answer_checks/claim_grounding.hpp"
#include "domains/chat/context/context_budget.hpp"
#include "domains/chat/conversations/conversation_store.hpp"

namespace mirevast::chat {

std::expected<std::vector<MessageRecord>, ChatError> read_turn_history(sqlite3* db,
                                                                       std::int64_t conversation_id,
                                                                       std::string_view message) {
  if (answer_checks::find_attributed_claim(message)) {
    return list_messages(db, conversation_id);
  }
  return list_last_messages(db, conversation_id,
                            classify_turn_complexity(message).history_messages);
}

}  // namespace mirevast::chat
