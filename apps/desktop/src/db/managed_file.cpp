#include "db/managed_file.hpp"

#include <algorithm>
#include <array>

namespace mirevast::db {

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 4> kManagedFolders = {"sources", "exports", "invoices",
                                                             "bank_imports"};

ManagedFileRefused refused(std::string reason) {
  return ManagedFileRefused{std::move(reason)};
}

bool has_parent_step(const fs::path& path) {
  return std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

}  // namespace

ManagedFileOutcome resolve_managed_file(const fs::path& data_dir, std::string_view managed_dir,
                                        std::string_view stored_path) {
  if (std::find(kManagedFolders.begin(), kManagedFolders.end(), managed_dir) ==
      kManagedFolders.end()) {
    return refused("„" + std::string(managed_dir) + "“ ist kein verwalteter Ordner");
  }
  const fs::path stored(stored_path);
  if (stored_path.empty() || has_parent_step(stored)) {
    return refused("Pfad enthält „..“ oder ist leer");
  }
  const fs::path candidate = stored.is_absolute() ? stored : data_dir / stored;
  if (!candidate.has_filename()) {
    return refused("Pfad nennt keine Datei");
  }
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(candidate, ec);
  if (status.type() == fs::file_type::not_found) {
    return ManagedFileAbsent{};
  }
  if (ec) {
    return refused(ec.message());
  }
  if (status.type() == fs::file_type::directory) {
    return refused("Pfad ist ein Ordner");
  }
  const fs::path base = fs::canonical(data_dir, ec);
  if (ec) {
    return refused(ec.message());
  }
  const fs::path folder = fs::canonical(data_dir / managed_dir, ec);
  if (ec) {
    return refused(ec.message());
  }
  if (folder.parent_path() != base) {
    return refused("verwalteter Ordner zeigt aus dem Datenordner heraus");
  }
  if (!candidate.has_parent_path()) {
    return refused("Pfad ohne Ordner");
  }
  const fs::path parent = fs::canonical(candidate.parent_path(), ec);
  if (ec) {
    return refused(ec.message());
  }
  if (parent != folder) {
    return refused("Datei liegt nicht unmittelbar im verwalteten Ordner");
  }
  return candidate;
}

}  // namespace mirevast::db
