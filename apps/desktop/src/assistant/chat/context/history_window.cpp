/*
 * Cuts the newest messages off the stored conversation and turns each into a provider message with
 * a mapped role.
 */
#include "assistant/chat/context/history_window.hpp"

namespace mirevast::chat {

namespace {

ai::ChatRole model_role(const std::string& stored) {
  if (stored == "assistant") {
    return ai::ChatRole::Assistant;
  }
  if (stored == "system") {
    return ai::ChatRole::System;
  }
  return ai::ChatRole::User;
}

}  // namespace

std::vector<ai::ChatMessage> history_window(std::span<const MessageRecord> history,
                                            std::size_t window) {
  // The smaller of the two counts keeps `last` within the span: a window of 10 over 3 messages
  // takes all 3, and an empty history gives an empty result.
  const std::span<const MessageRecord> tail = history.last(std::min(window, history.size()));
  std::vector<ai::ChatMessage> messages;
  messages.reserve(tail.size());
  for (const MessageRecord& message : tail) {
    messages.push_back({model_role(message.role), message.content});
  }
  return messages;
}

}  // namespace mirevast::chat
