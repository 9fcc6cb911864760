#pragma once
// The user's text for the engines' errors. Each logs the lower error (its English text) at
// error level and answers a fixed German text; the lower text never reaches the user. A
// domain's own error type has its to_failure beside its commands.

#include <string_view>

#include "commands/command.hpp"
#include "platform/credential_error_text.hpp"

namespace mirevast::commands {

inline constexpr std::string_view kDatabaseErrorText = "Datenbankfehler. Bitte versuche es erneut.";
using platform::kCredentialErrorText;
using platform::kCredentialTooLongText;

// to_failure(db::DbError) answers the first, for a damaged file the text that names the way to
// its newest backup (db/backup_note.hpp), or for a full disk platform::disk_full_text(), which no
// retry mends; to_failure(platform::CredentialStoreError) the store's text for its kind
// (platform/credential_error_text.hpp); the database key's errors keep their own texts
// ("Schlüsselspeicher-Fehler: …"). All three are declared in commands/command.hpp, where every
// failure is made.

// The code of a keyring that cannot be reached or is locked: the chat shows its text, which says
// what to do, in place of its own for a failed turn.
inline constexpr std::string_view kKeyringUnusableCode = "keyring_unusable";

// The code of a database found damaged, whose text names the way to the newest backup: the chat
// shows it in place of its own for a failed turn.
inline constexpr std::string_view kDatabaseDamagedCode = "database_damaged";

// The code of a write a full disk stopped: trying again cannot help until room is made, so the
// chat shows its text in place of its own for a failed turn.
inline constexpr std::string_view kDiskFullCode = "disk_full";

// platform::disk_full_text() with its code.
CommandError disk_full_failure();

// The database text and the credential texts for a domain error that carries such a failure as
// its detail; without the store's kind, its shared access text.
CommandError database_failure(std::string_view detail);
CommandError credential_failure(std::string_view detail);
CommandError credential_failure(platform::CredentialStoreError::Kind kind, std::string_view detail);

}  // namespace mirevast::commands
