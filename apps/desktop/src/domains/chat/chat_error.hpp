#pragma once
// The one error of the chat domain: a conversation that is not (or no longer) there, a title
// the user left blank, or what the database said underneath.

#include <string>

#include "commands/command_error.hpp"
#include "db/db_error.hpp"

namespace mirevast::chat {

struct ChatError {
  enum class Kind {
    // Unknown id, another account's conversation, or deleted meanwhile: a retry cannot help.
    conversation_missing,
    blank_title,
    database,
  };
  Kind kind;
  std::string detail;  // English, for the log
};

// In the chat's tables a row that is not found is always a conversation that is gone: its
// messages go with it, so a message read back after its insert is missing only then.
ChatError chat_error(const db::DbError& error);

std::string describe(const ChatError& error);

// The user's German text; the detail is logged first.
commands::CommandError to_failure(const ChatError& error);

}  // namespace mirevast::chat
