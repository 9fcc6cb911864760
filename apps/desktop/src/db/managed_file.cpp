#include "db/managed_file.hpp"

#include <algorithm>
#include <iterator>
#include <optional>

#include "base/path_inside.hpp"

namespace mirevast::db {

namespace {

namespace fs = std::filesystem;

ManagedFileRefused refused(std::string reason) {
  return ManagedFileRefused{std::move(reason)};
}

bool has_parent_step(const fs::path& path) {
  return std::any_of(path.begin(), path.end(), [](const fs::path& part) { return part == ".."; });
}

// One name: the folder itself resolves directly into the data folder.
bool is_single_part(const fs::path& relative) {
  return !relative.empty() && std::next(relative.begin()) == relative.end();
}

// Why the file does not lie right inside the managed folder, or the folder right inside the
// data folder; none when both do.
std::optional<ManagedFileRefused> outside_folder(const fs::path& data_dir, const fs::path& folder,
                                                 const fs::path& candidate) {
  const auto folder_place = base::path_below(folder, data_dir);
  if (!folder_place) {
    return refused(folder_place.error());
  }
  if (!*folder_place || !is_single_part(**folder_place)) {
    return refused("verwalteter Ordner zeigt aus dem Datenordner heraus");
  }
  if (!candidate.has_parent_path()) {
    return refused("Pfad ohne Ordner");
  }
  // The file's own name is not followed: a link in the folder is the entry that is managed.
  const auto file_place = base::path_below(candidate.parent_path(), folder);
  if (!file_place) {
    return refused(file_place.error());
  }
  if (!*file_place || !(*file_place)->empty()) {
    return refused("Datei liegt nicht unmittelbar im verwalteten Ordner");
  }
  return std::nullopt;
}

}  // namespace

ManagedFileOutcome resolve_managed_file(const fs::path& data_dir, std::string_view managed_dir,
                                        std::string_view stored_path) {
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
  if (auto refusal = outside_folder(data_dir, data_dir / managed_dir, candidate)) {
    return std::move(*refusal);
  }
  return candidate;
}

}  // namespace mirevast::db
