/*
 * Turns chat messages into wire messages in the same order, moving the content out of the input.
 */
#include "ai_diru/chat.hpp"

namespace mirevast::ai {

std::string_view role_wire_name(ChatRole role) {
  switch (role) {
    case ChatRole::System:
      return "system";
    case ChatRole::User:
      return "user";
    case ChatRole::Assistant:
      return "assistant";
  }
  // Reached only by a value outside the named roles, which then counts as user.
  return "user";
}

std::vector<WireMessage> to_wire_messages(std::vector<ChatMessage> messages) {
  std::vector<WireMessage> wire;
  wire.reserve(messages.size());
  for (auto& message : messages) {
    wire.push_back(WireMessage{role_wire_name(message.role), std::move(message.content)});
  }
  return wire;
}

}  // namespace mirevast::ai
