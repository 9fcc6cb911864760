#pragma once
// A model conversation's messages as the front end sends them: a list of {"role", "content"}.

#include <expected>
#include <string>
#include <vector>

#include "base/json.hpp"

namespace mirevast::chat {

struct ConversationMessage {
  std::string role;
  Json content;  // any JSON value, null included
};

// Elements without a text "role" or without "content" are dropped; a value that is not a
// list is refused with the reader's description.
std::expected<std::vector<ConversationMessage>, std::string> read_conversation_messages(
    const Json& list);

}  // namespace mirevast::chat
