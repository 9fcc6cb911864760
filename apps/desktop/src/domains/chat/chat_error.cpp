#include "domains/chat/chat_error.hpp"

#include "commands/to_failure.hpp"
#include "logging/logging.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kTarget = "mirevast::chat";
constexpr std::string_view kConversationMissing = "Diese Unterhaltung gibt es nicht (mehr).";
constexpr std::string_view kBlankTitle = "Der Titel darf nicht leer sein.";

}  // namespace

ChatError chat_error(const db::DbError& error) {
  const bool missing = error.kind == db::DbErrorKind::row_not_found;
  return {missing ? ChatError::Kind::conversation_missing : ChatError::Kind::database,
          error.message};
}

ChatError chat_error(const memory::CloudMemoryError& error) {
  return {ChatError::Kind::memory_service, memory::describe(error)};
}

std::string describe(const ChatError& error) {
  switch (error.kind) {
    case ChatError::Kind::conversation_missing:
      return "conversation not found: " + error.detail;
    case ChatError::Kind::blank_title:
      return "blank conversation title";
    case ChatError::Kind::database:
      return "database: " + error.detail;
    case ChatError::Kind::memory_service:
      return "hosted memory service: " + error.detail;
  }
  return error.detail;
}

commands::CommandError to_failure(const ChatError& error) {
  switch (error.kind) {
    case ChatError::Kind::conversation_missing:
      logging::warn(kTarget, "conversation not found", {{"error", error.detail}});
      return commands::command_error(std::string(kConversationMissing));
    case ChatError::Kind::blank_title:
      return commands::command_error(std::string(kBlankTitle));
    case ChatError::Kind::memory_service:
      logging::warn(kTarget, "hosted memory service failed", {{"error", error.detail}});
      return commands::command_error(error.detail);
    case ChatError::Kind::database:
      break;
  }
  return commands::database_failure(error.detail);
}

}  // namespace mirevast::chat
