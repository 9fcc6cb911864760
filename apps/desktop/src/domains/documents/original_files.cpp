#include "domains/documents/original_files.hpp"

#include <cstdint>
#include <span>

#include "base/random_token.hpp"
#include "base/replace_file.hpp"
#include "base/sha256.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "domains/documents/source_record.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::documents {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFragmentEnding = ".part";

SourceError storage_error(const std::error_code& error) {
  return {SourceError::Kind::storage, error.message()};
}

std::span<const std::uint8_t> as_bytes(std::string_view bytes) {
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

std::expected<fs::path, SourceError> fresh_fragment(const fs::path& folder, std::string_view id) {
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
  if (*read != expected_hash) {
    std::error_code ignored;
    fs::remove(fragment, ignored);
    return std::unexpected(SourceError{SourceError::Kind::content_mismatch, {}});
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
                                                std::string_view bytes,
                                                std::string_view expected_hash) {
  const fs::path folder = originals_folder(data_dir);
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) {
    return std::unexpected(storage_error(error));
  }
  MIREVAST_TRY(const fs::path fragment, fresh_fragment(folder, id));
  if (auto written = base::write_file_synced(fragment, as_bytes(bytes)); !written) {
    return std::unexpected(storage_error(written.error()));
  }
  MIREVAST_TRY(check_read_back(fragment, expected_hash));
  fs::rename(fragment, folder / std::string(id), error);
  if (error) {
    return std::unexpected(storage_error(error));
  }
  base::sync_folder(folder);
  return {};
}

std::string entry_key(const fs::path& entry) {
  const std::string name = base::to_valid_utf8(entry.filename().string());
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
  if (!entries && entries.error() == std::errc::no_such_file_or_directory) {
    return std::vector<fs::path>{};
  }
  MIREVAST_TRY(std::vector<fs::path> paths, std::move(entries));
  std::erase_if(paths, [&](const fs::path& path) {
    const std::string name = base::to_valid_utf8(path.filename().string());
    return !name.ends_with(kFragmentEnding) || entry_key(path) != id;
  });
  return paths;
}

}  // namespace mirevast::documents
