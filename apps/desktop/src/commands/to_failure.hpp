#pragma once
// The user's text for the engines' errors. Each logs the lower error (its English text) at
// error level and answers a fixed German text; the lower text never reaches the user. A
// domain's own error type has its to_failure beside its commands.

#include <string_view>

#include "commands/command.hpp"

namespace mirevast::commands {

inline constexpr std::string_view kDatabaseErrorText = "Datenbankfehler. Bitte versuche es erneut.";
// The credential store by the name the user knows on this platform.
#if defined(_WIN32)
inline constexpr std::string_view kCredentialErrorText =
    "Zugriff auf den Windows Credential Manager fehlgeschlagen.";
#else
inline constexpr std::string_view kCredentialErrorText =
    "Zugriff auf den Schlüsselbund (Secret Service) fehlgeschlagen.";
#endif
// A name or secret beyond the store's limits (platform/secret_store.hpp); the store was
// reachable, so the access text would mislead.
inline constexpr std::string_view kCredentialTooLongText =
    "Zu lang für den Schlüsselbund: ein Geheimnis darf höchstens 1280 Zeichen haben, sein Name "
    "höchstens 513.";

// to_failure(db::DbError) answers the first, or for a full disk platform::disk_full_text(), which
// no retry mends; to_failure(platform::CredentialStoreError) one of
// the two credential texts; the database key's errors keep their own texts
// ("Schlüsselspeicher-Fehler: …"). All three are declared in commands/command.hpp, where every
// failure is made.

// The database text and the credential access text for a domain error that carries such a
// failure as its detail.
CommandError database_failure(std::string_view detail);
CommandError credential_failure(std::string_view detail);

}  // namespace mirevast::commands
