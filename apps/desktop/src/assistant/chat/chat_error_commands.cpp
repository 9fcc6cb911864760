/*
 * Chooses what the user reads when a chat command fails. Errors of the chat itself get their text
 * here, those with a failure underneath go through cause_failure, and database errors are left to
 * the shared database_failure. A missing conversation also carries a code, so the page can act on
 * it without comparing German text.
 */
#include "assistant/chat/chat_error_commands.hpp"

#include <type_traits>
#include <variant>

#include "commands/to_failure.hpp"
#include "logging/logging.hpp"

namespace mirevast::chat {

namespace {

constexpr std::string_view kTarget = "mirevast::chat";
constexpr std::string_view kConversationMissing = "Diese Unterhaltung gibt es nicht (mehr).";
// Lets the chat page leave a conversation another account's session left it holding.
constexpr std::string_view kConversationMissingCode = "conversation_missing";
constexpr std::string_view kBlankTitle = "Der Titel darf nicht leer sein.";

commands::CommandError cause_failure(const ChatError& error) {
  return std::visit(
      [&error](const auto& cause) -> commands::CommandError {
        using Cause = std::decay_t<decltype(cause)>;
        // A kind set without its cause has just the detail left, so it is told like a database
        // failure.
        if constexpr (std::is_same_v<Cause, std::monostate>) {
          return commands::database_failure(error.detail);
        } else if constexpr (std::is_same_v<Cause, tools::ToolError>) {
          // A ToolError already holds the user's message and code, so both are passed on.
          return commands::command_error(cause.message, cause.code);
        } else {
          // Takes the credential store and session errors. A type newly added to the variant also
          // lands here and needs a commands::to_failure overload to compile.
          return commands::to_failure(cause);
        }
      },
      error.cause);
}

}  // namespace

commands::CommandError to_failure(const ChatError& error) {
  switch (error.kind) {
    case ChatError::Kind::conversation_missing:
      logging::warn(kTarget, "conversation not found", {{"error", error.detail}});
      return commands::command_error(std::string(kConversationMissing),
                                     std::string(kConversationMissingCode));
    case ChatError::Kind::blank_title:
      return commands::command_error(std::string(kBlankTitle));
    case ChatError::Kind::memory_service:
      logging::warn(kTarget, "hosted memory service failed", {{"error", error.detail}});
      return commands::command_error(error.detail);
    case ChatError::Kind::credential_store:
    case ChatError::Kind::account:
    case ChatError::Kind::session:
      return cause_failure(error);
    case ChatError::Kind::database:
      break;
  }
  // Shared by the database kind and by a value outside the enum.
  return commands::database_failure(error.detail);
}

}  // namespace mirevast::chat
