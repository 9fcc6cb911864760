/*
 * Works out the data and log folders from the XDG variables and HOME, and names a data folder by a
 * hash of its path. The environment is read anew at each call and nothing is created on disk here.
 */
#include "runtime/app_dirs.hpp"

#include "base/path_inside.hpp"
#include "base/sha256.hpp"
#include "base/try.hpp"

#include <algorithm>
#include <cstdlib>

namespace mirevast::runtime {

std::expected<std::filesystem::path, std::string> xdg_base(const char* variable,
                                                           const char* home_fallback) {
  // An empty variable fails the test too, as its first character is the terminator, and falls
  // through to HOME.
  if (const char* value = std::getenv(variable); value != nullptr && value[0] == '/') {
    return std::filesystem::path(value);
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') {
    return std::unexpected(
        std::string("Der Benutzerordner ist unbekannt (HOME ist nicht gesetzt)."));
  }
  return std::filesystem::path(home) / home_fallback;
}

bool is_managed_folder(std::string_view name) {
  return std::ranges::find(kManagedFolders, name) != kManagedFolders.end();
}

std::expected<std::filesystem::path, std::string> data_dir() {
  MIREVAST_TRY(auto base, xdg_base("XDG_DATA_HOME", ".local/share"));
  return base / kAppIdentifier;
}

std::string profile_hash(const std::filesystem::path& data_dir) {
  // A path that cannot be resolved is hashed as it was given, so its name then depends on the
  // spelling.
  const std::filesystem::path folder = base::canonical_path(data_dir).value_or(data_dir);
  return base::sha256_hex(folder.string()).substr(0, 32);
}

std::optional<std::string> named_profile(const std::filesystem::path& data_dir) {
  const char* home = std::getenv("HOME");
  if (home != nullptr && home[0] == '/') {
    // Built from HOME alone, leaving out XDG_DATA_HOME: a data folder which that variable moves
    // elsewhere is a named profile. Without a usable HOME, every folder gets its hash.
    const auto usual = std::filesystem::path(home) / ".local/share" / kAppIdentifier;
    if (profile_hash(usual) == profile_hash(data_dir)) {
      return std::nullopt;
    }
  }
  return profile_hash(data_dir);
}

std::expected<std::filesystem::path, std::string> log_dir() {
  MIREVAST_TRY(auto base, xdg_base("XDG_STATE_HOME", ".local/state"));
  return base / kAppIdentifier / "logs";
}

}  // namespace mirevast::runtime
