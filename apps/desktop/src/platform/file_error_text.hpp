#pragma once
// The user's German text for a failed file operation. The C library's own texts are English, so
// the failures the file commands meet are named here and every other one by its number.

#include <string>
#include <system_error>

namespace mirevast::platform {

// "Datei oder Ordner nicht gefunden", "Keine Berechtigung …", …; for any other error
// "Unerwarteter Fehler des Dateisystems (Code N)".
std::string file_error_text(std::error_code error);

// The error the last failed system call left in errno.
std::error_code last_system_error();

}  // namespace mirevast::platform
