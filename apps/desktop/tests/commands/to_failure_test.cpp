// The user's text for a failing credential store names the platform's keyring, and a secret
// beyond the store's limits is told apart from a store that cannot be reached.

#include "commands/to_failure.hpp"

#include <gtest/gtest.h>

#include "platform/secret_store.hpp"

namespace mirevast::commands {
namespace {

using Kind = platform::CredentialStoreError::Kind;

TEST(CredentialFailure, EachKindGetsItsTruthfulText) {
  EXPECT_EQ(kCredentialErrorText, "Zugriff auf den Schlüsselbund (Secret Service) fehlgeschlagen.");
  const std::pair<Kind, std::string_view> cases[] = {
      {Kind::unavailable, kCredentialErrorText},      {Kind::no_access, kCredentialErrorText},
      {Kind::not_valid_text, kCredentialErrorText},   {Kind::invalid, kCredentialErrorText},
      {Kind::platform_failure, kCredentialErrorText}, {Kind::too_long, kCredentialTooLongText},
  };
  for (const auto& [kind, text] : cases) {
    const CommandError error = to_failure(platform::CredentialStoreError{kind, "detail"});
    EXPECT_EQ(error, command_error(std::string(text))) << platform::describe({kind, ""});
  }
  EXPECT_EQ(credential_failure("no store"), command_error(std::string(kCredentialErrorText)));
}

}  // namespace
}  // namespace mirevast::commands
