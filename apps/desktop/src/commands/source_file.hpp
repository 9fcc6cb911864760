#pragma once
// The file a command reads: in the window the user picked a path on this machine; a browser has
// no such path and sends the file itself ("fileName" and "bytes", bounded like an upload). Sent
// bytes are written to a private folder in the data folder under the file's own name (an import
// records the name it read) and removed when the call is done, so no copy outlives the call.

#include <filesystem>
#include <string_view>

#include "commands/args.hpp"

namespace mirevast::commands {

class SourceFile {
 public:
  SourceFile(std::filesystem::path path, std::filesystem::path staged_folder);
  SourceFile(SourceFile&& other) noexcept;
  SourceFile& operator=(SourceFile&&) = delete;
  SourceFile(const SourceFile&) = delete;
  SourceFile& operator=(const SourceFile&) = delete;
  ~SourceFile();

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  std::filesystem::path staged_folder_;  // empty for a path the caller named
};

// The sent file when the call carries "bytes", else the path under `path_key`.
Arg<SourceFile> source_file(Call& call, std::string_view path_key);

}  // namespace mirevast::commands
