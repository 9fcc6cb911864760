#include "commands/call_file.hpp"

#include <stdlib.h>

#include <fstream>
#include <system_error>
#include <utility>

#include "base/base64.hpp"
#include "base/echoed_value.hpp"
#include "base/try.hpp"
#include "commands/data_folder_arg.hpp"

namespace mirevast::commands {

namespace {

constexpr std::size_t kMaxFileNameBytes = 255;

Failure staging_failed() {
  return Failure(command_error("Die Datei konnte nicht übernommen werden."));
}

Failure read_failed() {
  return Failure(command_error("Die Datei konnte nicht gelesen werden."));
}

bool write_private_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  std::error_code error;
  std::filesystem::permissions(
      path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
  return out.good() && !error;
}

// A fresh folder only this user can enter for the call's "fileName", for a file written for
// the caller. It lies outside the data folder, where a backup may not be written.
Arg<CallFile> download_file(const Call& call) {
  MIREVAST_TRY(const std::string name, upload_file_name(call));
  std::error_code error;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
  if (error) {
    return std::unexpected(staging_failed());
  }
  std::string pattern = (temp / "mirevast-file-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return std::unexpected(staging_failed());
  }
  const std::filesystem::path folder(pattern);
  return CallFile(folder / name, folder);
}

// The uploads folder, made for its owner alone when missing.
std::optional<std::filesystem::path> uploads_folder(const std::filesystem::path& data_dir) {
  const std::filesystem::path folder = data_dir / runtime::kUploadsFolder;
  std::error_code error;
  std::filesystem::create_directory(folder, error);
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all, error);
  if (error || !std::filesystem::is_directory(folder, error)) {
    return std::nullopt;
  }
  return folder;
}

// A fresh folder in "uploads", locked before a sweep can look at it: the sweep takes the
// uploads folder's lock for itself, and a folder is made under a shared hold of it.
Arg<CallFile> upload_file(const Call& call) {
  MIREVAST_TRY(const std::string name, upload_file_name(call));
  MIREVAST_TRY(const std::filesystem::path data_dir, app_data_folder(call));
  const auto uploads = uploads_folder(data_dir);
  if (!uploads) {
    return std::unexpected(staging_failed());
  }
  const auto making = base::FileLock::take(*uploads, base::FileLock::Mode::shared);
  if (!making) {
    return std::unexpected(staging_failed());
  }
  std::string pattern = (*uploads / "XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return std::unexpected(staging_failed());
  }
  const std::filesystem::path folder(pattern);
  auto held = base::FileLock::try_take(folder, base::FileLock::Mode::exclusive);
  if (!held || !*held) {
    std::error_code ignored;
    std::filesystem::remove(folder, ignored);
    return std::unexpected(staging_failed());
  }
  return CallFile(folder / name, folder, std::move(**held));
}

Arg<CallFile> staged_upload(Call& call) {
  MIREVAST_TRY(CallFile staged, upload_file(call));
  MIREVAST_TRY(const std::string bytes, take_bytes(call, "bytes", kMaxByteArgument));
  if (bytes.empty()) {
    return std::unexpected(Failure(command_error("Die Datei ist leer.")));
  }
  if (!write_private_file(staged.path(), bytes)) {
    return std::unexpected(staging_failed());
  }
  return staged;
}

}  // namespace

bool is_plain_file_name(std::string_view name) {
  return !name.empty() && name.size() <= kMaxFileNameBytes && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

CallFile::CallFile(std::filesystem::path path, std::filesystem::path staged_folder,
                   std::optional<base::FileLock> held)
    : path_(std::move(path)), staged_folder_(std::move(staged_folder)), held_(std::move(held)) {}

CallFile::CallFile(CallFile&& other) noexcept
    : path_(std::move(other.path_)),
      staged_folder_(std::exchange(other.staged_folder_, {})),
      held_(std::move(other.held_)) {}

CallFile::~CallFile() {
  if (!staged_folder_.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(staged_folder_, ignored);
  }
}  // the folder's lock goes after it

Arg<std::string> upload_file_name(const Call& call) {
  MIREVAST_TRY(const std::string sent, required_text(call, "fileName"));
  std::string name = base::without_control_characters(sent);
  if (!is_plain_file_name(name)) {
    return std::unexpected(Failure(command_error("Der Dateiname ist ungültig.")));
  }
  return name;
}

Arg<CallFile> source_file(Call& call, std::string_view path_key) {
  if (call.byte_argument || call.args.contains("bytes")) {
    return staged_upload(call);
  }
  MIREVAST_TRY(std::string path, required_text(call, path_key));
  return CallFile(std::filesystem::path(std::move(path)), {});
}

Arg<CallFile> destination_file(Call& call, std::string_view path_key) {
  MIREVAST_TRY(const std::optional<bool> download, optional_bool(call, "download"));
  if (download.value_or(false)) {
    return download_file(call);
  }
  MIREVAST_TRY(std::string path, required_text(call, path_key));
  return CallFile(std::filesystem::path(std::move(path)), {});
}

Outcome delivered_file(const CallFile& file, Json written) {
  if (!file.staged()) {
    return written;
  }
  return file_download(file.path(), file.path().filename().string());
}

std::size_t sweep_stale_uploads(const std::filesystem::path& data_dir) {
  const std::filesystem::path uploads = data_dir / runtime::kUploadsFolder;
  std::error_code error;
  if (!std::filesystem::is_directory(uploads, error)) {
    return 0;
  }
  const auto sweeping = base::FileLock::take(uploads, base::FileLock::Mode::exclusive);
  if (!sweeping) {
    return 0;
  }
  std::size_t removed = 0;
  for (std::filesystem::directory_iterator it(uploads, error), end; !error && it != end;
       it.increment(error)) {
    const auto unheld = base::FileLock::try_take(it->path(), base::FileLock::Mode::exclusive);
    if (unheld && *unheld) {
      std::error_code ignored;
      removed += std::filesystem::remove_all(it->path(), ignored) > 0 ? 1 : 0;
    }
  }
  return removed;
}

Outcome file_download(const std::filesystem::path& path, std::string_view file_name) {
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (error) {
    return std::unexpected(read_failed());
  }
  if (size > kMaxByteArgument) {
    return std::unexpected(Failure(command_error(file_too_large_text(kMaxByteArgument))));
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  if (!in) {
    return std::unexpected(read_failed());
  }
  return Json{{"fileName", std::string(file_name)}, {"bytes", base::base64_encode(bytes)}};
}

}  // namespace mirevast::commands
