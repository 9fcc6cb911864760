/*
 * Gives a command one path to read, whether the call names a file or carries its bytes. Sent bytes
 * are checked, written into a randomly named folder under the data folder and wrapped in an object
 * whose destructor removes that folder. A named path is wrapped without a folder, so the user's
 * own file is never deleted. The caller must keep the returned object alive for as long as it
 * reads the path.
 */
#include "commands/source_file.hpp"

#include <fstream>
#include <system_error>
#include <utility>

#include "base/random_token.hpp"
#include "base/try.hpp"
#include "commands/data_folder_arg.hpp"

namespace mirevast::commands {

namespace {

constexpr std::string_view kStagingFolder = "uploads";
constexpr std::size_t kMaxFileNameBytes = 255;

Failure staging_failed() {
  return Failure(command_error("Die Datei konnte nicht übernommen werden."));
}

// Only a plain name is taken: a sent name never chooses a folder.
Arg<std::filesystem::path> plain_file_name(const Call& call) {
  MIREVAST_TRY(std::string name, required_text(call, "fileName"));
  // The explicit length 3 keeps the zero byte in the searched set, which a plain literal would end
  // at. So "a/b.csv" is refused and "..b.csv" passes; the limit of 255 counts bytes, not
  // characters.
  const bool plain = !name.empty() && name.size() <= kMaxFileNameBytes && name != "." &&
                     name != ".." &&
                     name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos;
  if (!plain) {
    return std::unexpected(Failure(command_error("Der Dateiname ist ungültig.")));
  }
  return std::filesystem::path(std::move(name));
}

bool write_private_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the stream's buffer, and a full disk may show only then, so good() is asked
  // afterwards.
  out.close();
  std::error_code error;
  std::filesystem::permissions(
      path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
  return out.good() && !error;
}

Arg<SourceFile> staged_upload(Call& call) {
  // Name and bytes are checked before any folder is made, so a refused call leaves nothing on
  // disk.
  MIREVAST_TRY(const std::filesystem::path name, plain_file_name(call));
  MIREVAST_TRY(const std::string bytes, take_bytes(call, "bytes", kMaxByteArgument));
  if (bytes.empty()) {
    return std::unexpected(Failure(command_error("Die Datei ist leer.")));
  }
  MIREVAST_TRY(const std::filesystem::path data, app_data_folder(call));
  // The token gives each call its own folder, so two uploads of the same file name do not
  // overwrite each other.
  const auto token = base::random_hex_token(16);
  if (!token) {
    return std::unexpected(staging_failed());
  }
  const std::filesystem::path folder = data / kStagingFolder / *token;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // Owned from here, so a failed write leaves nothing behind either.
  SourceFile staged(folder / name, folder);
  // The error from making the folder is tested only now that `staged` owns it, so a folder that
  // was made is removed on either failure.
  if (error || !write_private_file(staged.path(), bytes)) {
    return std::unexpected(staging_failed());
  }
  return staged;
}

}  // namespace

SourceFile::SourceFile(std::filesystem::path path, std::filesystem::path staged_folder)
    : path_(std::move(path)), staged_folder_(std::move(staged_folder)) {}

// A moved-from path need not be empty, so the folder is emptied explicitly; otherwise the old
// object's destructor would remove the folder the new one still uses.
SourceFile::SourceFile(SourceFile&& other) noexcept
    : path_(std::move(other.path_)), staged_folder_(std::exchange(other.staged_folder_, {})) {}

SourceFile::~SourceFile() {
  if (!staged_folder_.empty()) {
    // With an error code the removal reports instead of throwing, which a destructor must not do;
    // a folder that cannot be removed stays.
    std::error_code ignored;
    std::filesystem::remove_all(staged_folder_, ignored);
  }
}

Arg<SourceFile> source_file(Call& call, std::string_view path_key) {
  // Sent bytes win even when the call also has a path.
  if (call.byte_argument || call.args.contains("bytes")) {
    return staged_upload(call);
  }
  MIREVAST_TRY(std::string path, required_text(call, path_key));
  return SourceFile(std::filesystem::path(std::move(path)), {});
}

}  // namespace mirevast::commands
