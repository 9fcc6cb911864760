/*
 * Sorts the messages in one pass into system text and the rest, then puts the system text in
 * front: system "A", user "hi", system "B" become "A", a blank line and "B" as one message,
 * followed by "hi".
 */
#include "assistant/chat/hosted_messages.hpp"

#include <optional>
#include <string>

namespace mirevast::chat {

Json hosted_chat_messages(std::span<const ai::ChatMessage> messages) {
  std::optional<std::string> system;
  Json spoken = Json::array();
  for (const ai::ChatMessage& message : messages) {
    if (message.role != ai::ChatRole::System) {
      spoken.push_back({{"role", ai::role_wire_name(message.role)}, {"content", message.content}});
    } else if (system) {
      *system += "\n\n" + message.content;
    } else {
      system = message.content;
    }
  }
  // Asks whether there was a system message, not whether it had text.
  if (!system) {
    return spoken;
  }
  Json wire = Json::array({{{"role", "system"}, {"content", *system}}});
  wire.insert(wire.end(), spoken.begin(), spoken.end());
  return wire;
}

}  // namespace mirevast::chat
