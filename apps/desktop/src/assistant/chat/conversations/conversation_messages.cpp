/*
 * Turns the front end's JSON list into typed messages in list order, judging each element by
 * itself so that one malformed entry costs only that entry.
 */
#include "assistant/chat/conversations/conversation_messages.hpp"

#include "base/record_json.hpp"

namespace mirevast::chat {

std::expected<std::vector<ConversationMessage>, std::string> read_conversation_messages(
    const Json& list) {
  if (!list.is_array()) {
    return std::unexpected(base::invalid_type_description(list, "a sequence"));
  }
  std::vector<ConversationMessage> messages;
  for (const Json& element : list) {
    if (!element.is_object()) {
      continue;
    }
    auto role = element.find("role");
    auto content = element.find("content");
    // An explicit null content passes, since only a missing key is refused.
    if (role == element.end() || !role->is_string() || content == element.end()) {
      continue;
    }
    messages.push_back({role->get<std::string>(), *content});
  }
  return messages;
}

}  // namespace mirevast::chat
