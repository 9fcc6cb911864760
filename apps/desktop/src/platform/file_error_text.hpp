#pragma once
// The user's German text for a failed file operation. The C library's own texts are English, so
// the failures the file commands meet are named here and every other one by its number.

#include <string>
#include <string_view>
#include <system_error>

namespace mirevast::platform {

// A full disk, in the words every way of writing tells it with.
inline constexpr std::string_view kNoSpaceLeft =
    "Auf dem Datenträger ist kein Speicherplatz mehr frei";

// No space left, or the user's quota used up.
bool is_disk_full(std::error_code error);

// The sentence for a write a full disk stopped: what happened and what to do.
std::string disk_full_text();

// "Datei oder Ordner nicht gefunden", "Keine Berechtigung …", …; for any other error
// "Unerwarteter Fehler des Dateisystems (Code N)".
std::string file_error_text(std::error_code error);

// The error the last failed system call left in errno.
std::error_code last_system_error();

}  // namespace mirevast::platform
