// A domain stage's failure as the user and the log meet it: the chat words it as its own error
// of that kind, with the same text and code, whatever domain the stage is in.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "assistant/chat/chat_error.hpp"
#include "assistant/chat/chat_error_commands.hpp"
#include "commands/to_failure.hpp"
#include "domains/account/account_error_turn.hpp"

namespace mirevast::chat {
namespace {

using Code = turn::StageError::Code;

// Each case sends one StageError through chat_error and then checks both ends of the result:
// describe gives the log line, to_failure the message and the optional code.
TEST(StageFailure, ReadsAsTheChatsOwnErrorOfItsKind) {
  const account::AccountError signed_out{account::AccountError::Kind::sign_in_required, ""};
  // The last case lends this error to the stage as its cause and expects it back unchanged: the
  // log line gets no prefix and the text is the one for a blank title.
  const ChatError blank{ChatError::Kind::blank_title, {}};
  // The first three rows keep their detail in the log behind a prefix. Of these, only the hosted
  // service's detail also reaches the text; "disk I/O error" and "no row" give way to fixed
  // sentences.
  const struct {
    const char* name;
    turn::StageError failure;
    std::string log;
    std::string text;
    std::optional<std::string> code;
  } cases[] = {
      {"database",
       {Code::database, "disk I/O error"},
       "database: disk I/O error",
       std::string(commands::kDatabaseErrorText),
       std::nullopt},
      {"a row gone",
       {Code::row_not_found, "no row"},
       "conversation not found: no row",
       "Diese Unterhaltung gibt es nicht (mehr).",
       "conversation_missing"},
      {"the hosted service",
       {Code::hosted_service, "Der Gedächtnisdienst ist nicht erreichbar."},
       "hosted memory service: Der Gedächtnisdienst ist nicht erreichbar.",
       "Der Gedächtnisdienst ist nicht erreichbar.",
       std::nullopt},
      {"the account", account::stage_error(signed_out), "account: " + account::describe(signed_out),
       std::string(cloud::kSignInRequired), std::nullopt},
      {"what the chat lent",
       {.code = Code::lent, .detail = describe(blank), .cause = blank},
       "blank conversation title",
       "Der Titel darf nicht leer sein.",
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ChatError error = chat_error(c.failure);
    EXPECT_EQ(describe(error), c.log);
    const commands::CommandError failure = to_failure(error);
    EXPECT_EQ(failure.message, c.text);
    // A nullopt row asserts that there is no code at all. Only the missing conversation carries
    // one.
    EXPECT_EQ(failure.code, c.code);
  }
}

}  // namespace
}  // namespace mirevast::chat
