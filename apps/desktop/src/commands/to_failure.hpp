#pragma once
// The user's text for the engines' errors. Each logs the lower error (its English text) at
// error level and answers a fixed German text; the lower text never reaches the user. A
// domain's own error type has its to_failure beside its commands.

#include <string_view>

#include "commands/command_error.hpp"
#include "db/db_error.hpp"
#include "db/encryption.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::commands {

inline constexpr std::string_view kDatabaseErrorText = "Datenbankfehler. Bitte versuche es erneut.";
inline constexpr std::string_view kCredentialErrorText =
    "Zugriff auf den Windows Credential Manager fehlgeschlagen.";

CommandError to_failure(const db::DbError& error);
CommandError to_failure(const platform::CredentialStoreError& error);
// The database key's own texts ("Schlüsselspeicher-Fehler: …").
CommandError to_failure(const db::DbEncryptionError& error);

// The same two answers for a domain error that carries such a failure as its detail.
CommandError database_failure(std::string_view detail);
CommandError credential_failure(std::string_view detail);

}  // namespace mirevast::commands
