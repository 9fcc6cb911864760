#include "platform/file_error_text.hpp"

#include <fmt/format.h>

#include <array>
#include <cerrno>
#include <string_view>

namespace mirevast::platform {

namespace {

struct Named {
  int error;
  std::string_view text;
};

// A path through a plain file ends like a path to nothing: both name no file to the user.
constexpr std::array<Named, 9> kNamed = {{
    {ENOENT, "Datei oder Ordner nicht gefunden"},
    {ENOTDIR, "Datei oder Ordner nicht gefunden"},
    {EISDIR, "Der Pfad ist ein Ordner, keine Datei"},
    {EACCES, "Keine Berechtigung für diese Datei oder diesen Ordner"},
    {EPERM, "Keine Berechtigung für diese Datei oder diesen Ordner"},
    {EBUSY, "Die Datei wird gerade von einem anderen Programm verwendet"},
    {ETXTBSY, "Die Datei wird gerade von einem anderen Programm verwendet"},
    {ENOSPC, kNoSpaceLeft},
    {EDQUOT, kNoSpaceLeft},
}};

// The errno value of an error: the file system library reports in the system category, whose
// values are errno values here; errors of other categories count when they map onto one.
int errno_value(std::error_code error) {
  if (error.category() == std::system_category()) {
    return error.value();
  }
  const std::error_condition condition = error.default_error_condition();
  return condition.category() == std::generic_category() ? condition.value() : 0;
}

}  // namespace

bool is_disk_full(std::error_code error) {
  const int value = errno_value(error);
  return value == ENOSPC || value == EDQUOT;
}

std::string disk_full_text() {
  return std::string(kNoSpaceLeft) + ". Gib Speicherplatz frei und versuche es erneut.";
}

std::string file_error_text(std::error_code error) {
  const int value = errno_value(error);
  for (const Named& named : kNamed) {
    if (value == named.error) {
      return std::string(named.text);
    }
  }
  return fmt::format("Unerwarteter Fehler des Dateisystems (Code {})", error.value());
}

std::error_code last_system_error() {
  return {errno, std::generic_category()};
}

std::optional<std::filesystem::file_type> no_plain_file_at(const std::filesystem::path& path) {
  std::error_code unseen;
  const auto type = std::filesystem::symlink_status(path, unseen).type();
  if (type == std::filesystem::file_type::regular || type == std::filesystem::file_type::none ||
      type == std::filesystem::file_type::not_found) {
    return std::nullopt;
  }
  return type;
}

ThingNamed thing_named(std::filesystem::file_type type) {
  switch (type) {
    case std::filesystem::file_type::directory:
      return {"ein Ordner", "den Ordner", "ihn"};
    case std::filesystem::file_type::symlink:
      return {"eine Verknüpfung (ein symbolischer Link)", "die Verknüpfung", "sie"};
    default:
      return {"etwas anderes als eine Datei (etwa ein Gerät oder eine Pipe)", "es", "es"};
  }
}

}  // namespace mirevast::platform
