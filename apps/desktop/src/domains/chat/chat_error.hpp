#pragma once
// The one error of the chat domain: a conversation that is not (or no longer) there, a title
// the user left blank, what the database said underneath, or the hosted memory service's
// refusal of a memory request.

#include <string>

#include "commands/command_error.hpp"
#include "db/db_error.hpp"
#include "domains/memory/cloud_memory_error.hpp"

namespace mirevast::chat {

struct ChatError {
  enum class Kind {
    // Unknown id, another account's conversation, or deleted meanwhile: a retry cannot help.
    conversation_missing,
    blank_title,
    database,
    memory_service,  // detail: the service error's German text, shown as it is
  };
  Kind kind;
  std::string detail;  // English, for the log, but for memory_service
};

// In the chat's tables a row that is not found is always a conversation that is gone: its
// messages go with it, so a message read back after its insert is missing only then.
ChatError chat_error(const db::DbError& error);
ChatError chat_error(const memory::CloudMemoryError& error);

std::string describe(const ChatError& error);

// The user's German text; the detail is logged first.
commands::CommandError to_failure(const ChatError& error);

}  // namespace mirevast::chat
