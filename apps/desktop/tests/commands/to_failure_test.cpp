// The user's text for a failing credential store names the platform's keyring
// and tells a keyring that cannot be reached or is locked as such, with what to
// do; a secret beyond the store's limits is told apart from both.

#include "commands/to_failure.hpp"

#include <gtest/gtest.h>

#include "platform/secret_store.hpp"

namespace mirevast::commands {
namespace {

using Kind = platform::CredentialStoreError::Kind;

TEST(CredentialFailure, EachKindGetsItsTruthfulText) {
  EXPECT_EQ(kCredentialErrorText, "Zugriff auf den Schlüsselbund (Secret Service) fehlgeschlagen.");
  const std::string unusable(kKeyringUnusableCode);
  const struct {
    Kind kind;
    std::string_view text;
    std::optional<std::string> code;
  } cases[] = {
      {Kind::unavailable, platform::kCredentialUnreachableText, unusable},
      {Kind::no_access, platform::kCredentialLockedText, unusable},
      {Kind::not_valid_text, kCredentialErrorText, std::nullopt},
      {Kind::invalid, kCredentialErrorText, std::nullopt},
      {Kind::platform_failure, kCredentialErrorText, std::nullopt},
      {Kind::too_long, kCredentialTooLongText, std::nullopt},
  };
  for (const auto& c : cases) {
    const CommandError error = to_failure(platform::CredentialStoreError{c.kind, "detail"});
    EXPECT_EQ(error, command_error(std::string(c.text), c.code))
        << platform::describe({c.kind, ""});
  }
  EXPECT_NE(std::string(platform::kCredentialUnreachableText).find("nicht erreichbar"),
            std::string::npos);
  EXPECT_NE(std::string(platform::kCredentialLockedText).find("gesperrt"), std::string::npos);
  EXPECT_EQ(credential_failure("no store"), command_error(std::string(kCredentialErrorText)));
}

}  // namespace
}  // namespace mirevast::commands
