/*
 * Stores an arrived file as a document's original and finds what a broken-off write left behind.
 * write_original copies into a fragment beside the final name, hashes the fragment as it lies on
 * disk and only then renames it, so this path never gives the final name to bytes that failed the
 * check. The listing functions work the other way, from entry names back to ids. Both directions
 * rely on ids without a ".", since the key of an entry ends at the first one.
 */
#include "domains/documents/original_files.hpp"

#include "base/random_token.hpp"
#include "base/replace_file.hpp"
#include "base/sha256.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "domains/documents/source_record.hpp"
#include "platform/file_error_text.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::documents {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFragmentEnding = ".part";

// A full disk is a kind of its own and carries no text; other errors keep the platform's text.
SourceError storage_error(const std::error_code& error) {
  if (platform::is_disk_full(error)) {
    return {SourceError::Kind::disk_full, {}};
  }
  return {SourceError::Kind::storage, platform::file_error_text(error)};
}

void remove_fragment(const fs::path& fragment) {
  // The caller already holds the failure it will report, so an error here is dropped. A fragment
  // that was never created is no error to fs::remove.
  std::error_code ignored;
  fs::remove(fragment, ignored);
}

std::expected<fs::path, SourceError> fresh_fragment(const fs::path& folder, std::string_view id) {
  // A new token for each attempt keeps two writes of the same id out of each other's fragment.
  const auto token = base::random_hex_token(16);
  if (!token) {
    return std::unexpected(SourceError{SourceError::Kind::no_secure_id, {}});
  }
  return folder / (std::string(id) + "." + *token + std::string(kFragmentEnding));
}

// The fragment's bytes as they now lie on disk, against the hash they must have.
std::expected<void, SourceError> check_read_back(const fs::path& fragment,
                                                 std::string_view expected_hash) {
  auto read = base::file_sha256_hex(fragment);
  if (!read) {
    return std::unexpected(storage_error(read.error()));
  }
  // A plain string comparison: the expected hash must be hex in the same letter case as
  // file_sha256_hex gives.
  if (*read != expected_hash) {
    return std::unexpected(SourceError{SourceError::Kind::content_mismatch, {}});
  }
  return {};
}

// The arrived file's bytes in the fragment, flushed to disk, checked, and renamed into place.
std::expected<void, SourceError> place_fragment(const fs::path& arrived, const fs::path& fragment,
                                                const fs::path& final_name,
                                                std::string_view expected_hash) {
  if (auto copied = base::copy_file_synced(arrived, fragment); !copied) {
    return std::unexpected(storage_error(copied.error()));
  }
  // Must stay ahead of the rename, which replaces a file already standing under the final name.
  MIREVAST_TRY(check_read_back(fragment, expected_hash));
  std::error_code error;
  fs::rename(fragment, final_name, error);
  if (error) {
    return std::unexpected(storage_error(error));
  }
  return {};
}

}  // namespace

fs::path originals_folder(const fs::path& data_dir) {
  return data_dir / runtime::kSourcesFolder;
}

std::string stored_path_for(std::string_view id) {
  return std::string(runtime::kSourcesFolder) + "/" + std::string(id);
}

std::expected<void, SourceError> write_original(const fs::path& data_dir, std::string_view id,
                                                const fs::path& arrived,
                                                std::string_view expected_hash) {
  const fs::path folder = originals_folder(data_dir);
  std::error_code error;
  // A folder that already exists is no error.
  fs::create_directories(folder, error);
  if (error) {
    return std::unexpected(storage_error(error));
  }
  MIREVAST_TRY(const fs::path fragment, fresh_fragment(folder, id));
  // The write failed and its row is withdrawn: a fragment would only keep its space until the
  // next start.
  if (auto placed = place_fragment(arrived, fragment, folder / std::string(id), expected_hash);
      !placed) {
    remove_fragment(fragment);
    return placed;
  }
  // Follows the rename because the folder holds the entry for the new name only from then on.
  base::sync_folder(folder);
  return {};
}

std::string entry_key(const fs::path& entry) {
  const std::string name = base::to_valid_utf8(entry.filename().string());
  // Without a "." find gives npos and the whole name is the key: "a1" and "a1.<token>.part" both
  // give "a1".
  return name.substr(0, name.find('.'));
}

std::expected<std::vector<fs::path>, std::error_code> list_folder(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator entry(folder, error);
  if (error) {
    return std::unexpected(error);
  }
  std::vector<fs::path> paths;
  // A failed step ends the iterator; the entries read so far stand.
  for (; entry != fs::directory_iterator(); entry.increment(error)) {
    paths.push_back(entry->path());
  }
  return paths;
}

std::expected<std::vector<fs::path>, std::error_code> list_fragments(const fs::path& folder,
                                                                     std::string_view id) {
  auto entries = list_folder(folder);
  // Only an absent folder counts as empty; any other listing error goes to the caller.
  if (!entries && entries.error() == std::errc::no_such_file_or_directory) {
    return std::vector<fs::path>{};
  }
  MIREVAST_TRY(std::vector<fs::path> paths, std::move(entries));
  // Both tests are needed: for "a1" the finished original "a1" has the right key but not the
  // ending, and "b2.<token>.part" the ending but another key.
  std::erase_if(paths, [&](const fs::path& path) {
    const std::string name = base::to_valid_utf8(path.filename().string());
    return !name.ends_with(kFragmentEnding) || entry_key(path) != id;
  });
  return paths;
}

}  // namespace mirevast::documents
