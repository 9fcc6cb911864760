/*
 * Settles where a command's file is read from or written to. source_file chooses between a path
 * and sent bytes, destination_file between a path and a download; the resulting CallFile owns a
 * temporary folder or none, and its destructor removes that folder. Sent bytes arrive as a
 * finished StagedUpload or as a JSON tree that is staged here, and both end in take_as. A command
 * that writes has to call delivered_file while its CallFile still lives, since a download's answer
 * is read back from that file.
 */
#include "commands/call_file.hpp"

#include <stdlib.h>

#include <fstream>
#include <system_error>
#include <utility>

#include "base/base64.hpp"
#include "base/echoed_value.hpp"
#include "base/try.hpp"
#include "commands/data_folder_arg.hpp"
#include "commands/to_failure.hpp"
#include "platform/file_error_text.hpp"

namespace mirevast::commands {

namespace {

constexpr std::size_t kMaxFileNameBytes = 255;

Failure staging_failed() {
  return Failure(command_error("Die Datei konnte nicht übernommen werden."));
}

Failure read_failed() {
  return Failure(command_error("Die Datei konnte nicht gelesen werden."));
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
  // mkdtemp overwrites the six X in this string, so the folder path must be built from pattern
  // afterwards.
  std::string pattern = (temp / "mirevast-file-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    return std::unexpected(staging_failed());
  }
  const std::filesystem::path folder(pattern);
  return CallFile(folder / name, folder);
}

// The staging's failure: a full disk is told as such.
Failure not_staged(std::error_code error) {
  return platform::is_disk_full(error) ? Failure(disk_full_failure()) : staging_failed();
}

Failure not_bytes() {
  return Failure::text(argument_refusal("bytes", ArgFault::not_bytes));
}

Failure too_large() {
  return Failure(command_error(file_too_large_text(kMaxByteArgument)));
}

// A JSON number may be stored as unsigned or signed, so both are tested: 255 passes, 256 and -1 do
// not, and neither does 3.0, which is a float. stage_byte_tree relies on this before it narrows to
// uint8_t.
bool is_byte(const Json& element) {
  return element.is_number_unsigned()
             ? element.get<std::uint64_t>() <= 255
             : element.is_number_integer() && element.get<std::int64_t>() >= 0 &&
                   element.get<std::int64_t>() <= 255;
}

// The "bytes" of arguments that came as a tree (a test, a command run by another), staged as
// the shell stages a request's, each element checked as it is written.
Arg<std::shared_ptr<StagedUpload>> stage_byte_tree(Call& call) {
  const auto value = call.args.find("bytes");
  if (value == call.args.end() || value->is_null()) {
    return std::unexpected(Failure::text(argument_refusal("bytes", ArgFault::missing)));
  }
  if (!value->is_array()) {
    return std::unexpected(not_bytes());
  }
  // Counted before a file is opened, so an oversized tree writes nothing; exactly 64 MiB (67108864
  // elements) still passes.
  if (value->size() > kMaxByteArgument) {
    return std::unexpected(too_large());
  }
  MIREVAST_TRY(const std::filesystem::path data_dir, app_data_folder(call));
  auto staged = StagedUpload::open(data_dir);
  if (!staged) {
    return std::unexpected(not_staged(staged.error()));
  }
  for (const Json& element : *value) {
    if (!is_byte(element)) {
      return std::unexpected(not_bytes());
    }
    if (!staged->push(static_cast<char>(element.get<std::uint8_t>()))) {
      return std::unexpected(not_staged(staged->error()));
    }
  }
  if (auto finished = staged->finish(); !finished) {
    return std::unexpected(not_staged(finished.error()));
  }
  // The tree costs many times the bytes it held.
  call.args.erase("bytes");
  return std::make_shared<StagedUpload>(std::move(*staged));
}

// The file the shell staged as it read the request, or the tree's bytes staged now.
Arg<std::shared_ptr<StagedUpload>> take_staged_bytes(Call& call) {
  if (!call.byte_argument) {
    return stage_byte_tree(call);
  }
  // Moved out and reset, so the staged file is handed over once. A second take would find no
  // byte_argument, turn to the tree, meet the 0 left in its place and refuse it as no bytes.
  ByteArgument taken = std::move(*call.byte_argument);
  call.byte_argument.reset();
  switch (taken.state) {
    case ByteArgument::State::not_bytes:
      return std::unexpected(not_bytes());
    case ByteArgument::State::too_large:
      return std::unexpected(too_large());
    case ByteArgument::State::not_staged:
      return std::unexpected(not_staged(taken.error));
    case ByteArgument::State::read:
      break;
  }
  return std::move(taken.file);
}

}  // namespace

bool is_plain_file_name(std::string_view name) {
  // The length counts bytes, so an umlaut in UTF-8 takes two. The explicit 3 keeps the NUL in the
  // search set; without it the literal would end before the NUL.
  return !name.empty() && name.size() <= kMaxFileNameBytes && name != "." && name != ".." &&
         name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

CallFile::CallFile(std::filesystem::path path, std::filesystem::path staged_folder,
                   std::optional<base::FileLock> held)
    : path_(std::move(path)), staged_folder_(std::move(staged_folder)), held_(std::move(held)) {}

// The source's folder is emptied, otherwise its destructor would remove the folder the new object
// now owns.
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
  // Checked after the cleaning, since dropping characters can create a bad name: a dot, a control
  // character and a dot become "..".
  if (!is_plain_file_name(name)) {
    return std::unexpected(Failure(command_error("Der Dateiname ist ungültig.")));
  }
  return name;
}

Arg<CallFile> sent_file(Call& call) {
  MIREVAST_TRY(const std::string name, upload_file_name(call));
  MIREVAST_TRY(const std::shared_ptr<StagedUpload> staged, take_staged_bytes(call));
  if (staged->size() == 0) {
    return std::unexpected(Failure(command_error("Die Datei ist leer.")));
  }
  auto taken = staged->take_as(name);
  if (!taken) {
    return std::unexpected(not_staged(taken.error()));
  }
  return CallFile(std::move(taken->file), std::move(taken->folder), std::move(taken->held));
}

Arg<CallFile> source_file(Call& call, std::string_view path_key) {
  // Bytes win over a path sent along with them. A null "bytes" counts as present too, so it ends
  // in a refusal instead of falling back to the path.
  if (call.byte_argument || call.args.contains("bytes")) {
    return sent_file(call);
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
  // Kept in a variable so that the lock on the uploads folder lasts until the return.
  const auto sweeping = base::FileLock::take(uploads, base::FileLock::Mode::exclusive);
  if (!sweeping) {
    return 0;
  }
  std::size_t removed = 0;
  for (std::filesystem::directory_iterator it(uploads, error), end; !error && it != end;
       it.increment(error)) {
    // Two layers: the attempt itself may fail, or it may succeed without gaining the lock. Either
    // way the folder stays, as does that of a CallFile whose held_ still locks it.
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
  // Checked before the buffer is allocated. Base64 makes four characters from three bytes, so 64
  // MiB become about 85 MiB of text.
  if (size > kMaxByteArgument) {
    return std::unexpected(Failure(command_error(file_too_large_text(kMaxByteArgument))));
  }
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  // One test covers a file that did not open and one that shrank after it was measured and so
  // yields fewer bytes than size. An empty file passes and gives empty base64.
  if (!in) {
    return std::unexpected(read_failed());
  }
  return Json{{"fileName", std::string(file_name)}, {"bytes", base::base64_encode(bytes)}};
}

}  // namespace mirevast::commands
