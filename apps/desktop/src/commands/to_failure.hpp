#pragma once
// The user's text for the engines' errors. Each logs the lower error (its English text) at
// error level and answers a fixed German text; the lower text never reaches the user. A
// domain's own error type has its to_failure beside its commands.

#include <string_view>

#include "commands/command.hpp"

namespace mirevast::commands {

inline constexpr std::string_view kDatabaseErrorText = "Datenbankfehler. Bitte versuche es erneut.";
inline constexpr std::string_view kCredentialErrorText =
    "Zugriff auf den Windows Credential Manager fehlgeschlagen.";

// to_failure(db::DbError) and to_failure(platform::CredentialStoreError) answer these two; the
// database key's errors keep their own texts ("Schlüsselspeicher-Fehler: …"). All three are
// declared in commands/command.hpp, where every failure is made.

// The same two answers for a domain error that carries such a failure as its detail.
CommandError database_failure(std::string_view detail);
CommandError credential_failure(std::string_view detail);

}  // namespace mirevast::commands
