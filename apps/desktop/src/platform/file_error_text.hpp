#pragma once
// The user's German text for a failed file operation. The C library's own texts are English, so
// the failures the file commands meet are named here and every other one by its number.

#include <filesystem>
#include <optional>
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

// What lies at the path, links not followed, when something is there that is no plain file.
std::optional<std::filesystem::file_type> no_plain_file_at(const std::filesystem::path& path);

// How a sentence names such a thing and then refers back to it: "ein Ordner", "den Ordner",
// "ihn".
struct ThingNamed {
  std::string_view named;
  std::string_view again;
  std::string_view pronoun;
};
ThingNamed thing_named(std::filesystem::file_type type);

}  // namespace mirevast::platform
