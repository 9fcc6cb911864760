#pragma once
// The file a command reads or writes for the user. In the window the user picked a path on this
// machine; a browser has no such path, so it sends the file to be read ("fileName" and "bytes")
// or asks for the written file back ("download": true with the "fileName" it is to carry). Such
// a file lives under its own name (an import records the name it read) only for the call, in a
// fresh folder only its user can enter; both ways are bounded like an upload.
//
// A sent file is a clear-text copy of a statement, a document or a backup, so it is staged in
// the data folder's "uploads" (commands/staged_upload.hpp), where nothing else looks, as its
// bytes are read; the call then reads it from there, as it reads a path the user picked.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/file_lock.hpp"
#include "commands/args.hpp"

namespace mirevast::commands {

class CallFile {
 public:
  CallFile(std::filesystem::path path, std::filesystem::path staged_folder,
           std::optional<base::FileLock> held = std::nullopt);
  CallFile(CallFile&& other) noexcept;
  CallFile& operator=(CallFile&&) = delete;
  CallFile(const CallFile&) = delete;
  CallFile& operator=(const CallFile&) = delete;
  ~CallFile();

  const std::filesystem::path& path() const { return path_; }
  // Held only for this call: sent by a browser, or to be sent back to it.
  bool staged() const { return !staged_folder_.empty(); }

 private:
  std::filesystem::path path_;
  std::filesystem::path staged_folder_;  // empty for a path the caller named
  std::optional<base::FileLock> held_;   // of a sent file's folder
};

// A name without a folder: not empty, at most 255 bytes, no "/", "\" or NUL, not "." or "..".
bool is_plain_file_name(std::string_view name);

// The call's "fileName" as a plain name: control characters and direction overrides dropped,
// and refused when what is left is empty, too long or names a folder.
Arg<std::string> upload_file_name(const Call& call);

// The file the call carries as "bytes", under its "fileName"; refused when it is empty, no
// bytes, too large, or could not be written (a full disk).
Arg<CallFile> sent_file(Call& call);

// The sent file when the call carries "bytes", else the path under `path_key`.
Arg<CallFile> source_file(Call& call, std::string_view path_key);

// Where to write: a staged file when the call asks for a download, else the path under
// `path_key`.
Arg<CallFile> destination_file(Call& call, std::string_view path_key);

// The answer for a written file: `written` for a path the caller named; for a download
// {"fileName", "bytes"} with the bytes in base64.
Outcome delivered_file(const CallFile& file, Json written);

// {"fileName", "bytes"} of a file the program wrote, sent under `file_name`; refused when the
// file is larger than an upload may be.
Outcome file_download(const std::filesystem::path& path, std::string_view file_name);

// Removes what calls of processes that have ended left in the data folder's "uploads"; how
// many. Folders of calls still running, in this process or another, stay.
std::size_t sweep_stale_uploads(const std::filesystem::path& data_dir);

}  // namespace mirevast::commands
