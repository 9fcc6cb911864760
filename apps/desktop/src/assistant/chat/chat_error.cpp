/*
 * Folds the errors of the layers below into ChatError and words them for the log. Credential
 * store, account and session errors are kept whole in cause, so the command edge can still tell
 * them in their own words, while database errors keep a kind and a text.
 */
#include "assistant/chat/chat_error.hpp"

namespace mirevast::chat {

ChatError chat_error(const db::DbError& error) {
  const bool missing = error.kind == db::DbErrorKind::row_not_found;
  return {missing ? ChatError::Kind::conversation_missing : ChatError::Kind::database,
          error.message};
}

ChatError chat_error(const platform::CredentialStoreError& error) {
  return {ChatError::Kind::credential_store, platform::describe(error), error};
}

ChatError chat_error(const tools::ToolError& error) {
  return {ChatError::Kind::account, error.detail, error};
}

ChatError chat_error(const cloud::SessionError& error) {
  return {ChatError::Kind::session, cloud::describe(error), error};
}

ChatError chat_error(const turn::StageError& error) {
  switch (error.code) {
    case turn::StageError::Code::database:
      return {ChatError::Kind::database, error.detail};
    case turn::StageError::Code::row_not_found:
      return {ChatError::Kind::conversation_missing, error.detail};
    case turn::StageError::Code::hosted_service:
      return {ChatError::Kind::memory_service, error.detail};
    case turn::StageError::Code::account:
      // Rebuilt as a ToolError to go through the account overload above, which keeps the user's
      // words and their code in cause.
      return chat_error(tools::ToolError(error.words, error.words_code, error.detail));
    case turn::StageError::Code::lent:
      break;
  }
  // A lent error carries a complete ChatError, returned here unchanged. any_cast throws if cause
  // holds another type, so whoever sets lent must store a ChatError.
  return std::any_cast<const ChatError&>(error.cause);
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
    case ChatError::Kind::credential_store:
      return "credential store: " + error.detail;
    case ChatError::Kind::account:
      return "account: " + error.detail;
    case ChatError::Kind::session:
      return "session: " + error.detail;
  }
  // Each kind returns above, so this is reached only by a value outside the enum.
  return error.detail;
}

}  // namespace mirevast::chat
