#pragma once
// The one error of the chat domain: a conversation that is not (or no longer) there, a title
// the user left blank, what the database said underneath, the hosted memory service's refusal
// of a memory request, or the failure of the credential store, the account or the session a
// turn stands on.

#include <expected>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/try.hpp"
#include "cloud/session_store.hpp"
#include "db/db_error.hpp"
#include "platform/secret_store.hpp"
#include "tools/tool_error.hpp"
#include "turn/stage_error.hpp"

namespace mirevast::chat {

struct ChatError {
  enum class Kind {
    // Unknown id, another account's conversation, or deleted meanwhile: a retry cannot help.
    conversation_missing,
    blank_title,
    database,
    memory_service,  // detail: the service error's German text, shown as it is
    // What the turn stands on failed (cause: the failure, which the user is told as it is).
    credential_store,
    account,
    session,
  };
  Kind kind;
  std::string detail;  // English, for the log, but for memory_service
  std::variant<std::monostate, platform::CredentialStoreError, cloud::SessionError,
               tools::ToolError>
      cause = {};
};

// In the chat's tables a row that is not found is always a conversation that is gone: its
// messages go with it, so a message read back after its insert is missing only then.
ChatError chat_error(const db::DbError& error);
ChatError chat_error(const platform::CredentialStoreError& error);
// An account failure as the account worded it, for the agent's tools or the turn's frame.
ChatError chat_error(const tools::ToolError& error);
ChatError chat_error(const cloud::SessionError& error);
// A domain stage's failure as the chat would have met it itself.
ChatError chat_error(const turn::StageError& error);

std::string describe(const ChatError& error);

// A result of the store, the settings, the account or the session in the chat's terms.
template <typename T, typename E>
std::expected<T, ChatError> in_chat_terms(std::expected<T, E> result) {
  if constexpr (std::is_same_v<E, ChatError>) {
    return result;
  } else {
    return base::map_error(std::move(result), [](const E& error) { return chat_error(error); });
  }
}

}  // namespace mirevast::chat
