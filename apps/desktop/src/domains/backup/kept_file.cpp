/*
 * Reads one file from a kept folder in two stages. The path is first judged as text alone:
 * kept_place splits it into a folder built from the data folder and a relative name below it. Then
 * that folder is opened with links refused, and the relative name is read through the handle, so
 * the caller's own spelling of the path is not what gets opened.
 */
#include "domains/backup/kept_file.hpp"

#include <array>
#include <optional>
#include <string_view>

#include "base/try.hpp"
#include "domains/backup/user_path.hpp"
#include "platform/beneath_folder.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::backup {

namespace {

constexpr std::array<std::string_view, 2> kKeptFolders = {runtime::kInvoicesFolder,
                                                          runtime::kExportsFolder};

struct KeptPlace {
  std::filesystem::path folder;
  std::string relative;  // names joined by "/", none of them "." or ".."
};

// The part of `path` below `folder` as written: links are judged by the open, not here.
std::optional<std::string> written_below(const std::filesystem::path& path,
                                         const std::filesystem::path& folder) {
  // Normalising both sides resolves ".." before the comparison. For the folder /d/kept,
  // "/d/kept/a/../b.pdf" gives "b.pdf" and is accepted, "/d/kept/../x" gives "../x" and is
  // refused, and the folder itself gives ".", also refused.
  const std::filesystem::path below =
      path.lexically_normal().lexically_relative(folder.lexically_normal());
  std::string relative;
  for (const std::filesystem::path& part : below) {
    const std::string name = part.string();
    if (name.empty() || name == "." || name == "..") {
      return std::nullopt;
    }
    relative += relative.empty() ? name : "/" + name;
  }
  // An absolute path compared with a relative one gives an empty `below`, so the loop adds
  // nothing.
  if (relative.empty()) {
    return std::nullopt;
  }
  return relative;
}

std::optional<KeptPlace> kept_place(const std::filesystem::path& data_dir,
                                    const std::filesystem::path& path) {
  for (const std::string_view name : kKeptFolders) {
    const std::filesystem::path folder = data_dir / name;
    if (auto relative = written_below(path, folder)) {
      return KeptPlace{folder, std::move(*relative)};
    }
  }
  return std::nullopt;
}

BackupError read_failure(std::error_code code) {
  // These errors tell what the path names, not that a read went wrong, so they get the same answer
  // as a path outside the kept folders.
  if (platform::leads_out_of_folder(code) || platform::is_hard_linked_file(code) ||
      platform::is_not_regular_file(code) || code == std::errc::is_a_directory) {
    return backup_failure(BackupError::Kind::not_kept);
  }
  if (code == std::errc::file_too_large) {
    return backup_failure(BackupError::Kind::kept_file_too_large);
  }
  return file_failure(code);
}

}  // namespace

std::expected<std::string, BackupError> read_kept_file(const std::filesystem::path& data_dir,
                                                       const std::filesystem::path& path,
                                                       std::uint64_t max_bytes) {
  MIREVAST_TRY(require_usable_path(path));
  const std::optional<KeptPlace> place = kept_place(data_dir, path);
  if (!place) {
    return std::unexpected(backup_failure(BackupError::Kind::not_kept));
  }
  auto folder = platform::BeneathFolder::open(place->folder, platform::BeneathResolver::no_links);
  if (!folder) {
    return std::unexpected(read_failure(folder.error()));
  }
  auto bytes = folder->read_regular_file(place->relative, max_bytes);
  if (!bytes) {
    return std::unexpected(read_failure(bytes.error()));
  }
  return std::move(*bytes);
}

}  // namespace mirevast::backup
