// The user's text for a failing credential store names the platform's keyring and tells a
// keyring that cannot be reached or is locked as such, with what to do; a secret beyond the
// store's limits is told apart from both. A damaged database is told with the way to its newest
// backup, never in the engine's words.

#include "commands/to_failure.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

#include "db/db_error.hpp"
#include "platform/secret_store.hpp"
#include "support/temp_profile.hpp"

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

TEST(DatabaseFailure, DamageNamesTheWayToTheNewestBackup) {
  testing::TempProfile profile;
  ::setenv("XDG_DATA_HOME", (profile.root() / "data").c_str(), 1);
  const db::DbError corrupt{db::DbErrorKind::engine, SQLITE_CORRUPT,
                            "database disk image is malformed"};
  const db::DbError not_a_database{db::DbErrorKind::engine, SQLITE_NOTADB,
                                   "file is not a database"};
  for (const CommandError& error :
       {to_failure(corrupt), to_failure(not_a_database),
        database_failure("automation: database: database disk image is malformed")}) {
    EXPECT_EQ(error.code, std::string(kDatabaseDamagedCode)) << error.message;
    EXPECT_TRUE(error.message.starts_with(
        "Die Datenbank " + (profile.data_dir() / "kelmaro.db").string() + " ist beschädigt"))
        << error.message;
    EXPECT_NE(error.message.find("Backup wiederherstellen"), std::string::npos) << error.message;
    EXPECT_EQ(error.message.find("malformed"), std::string::npos) << error.message;
  }
  // Any other failure of the engine keeps the text that asks for another try.
  EXPECT_EQ(to_failure(db::DbError{db::DbErrorKind::engine, SQLITE_BUSY, "database is locked"}),
            command_error(std::string(kDatabaseErrorText)));
  ::unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace mirevast::commands
