#pragma once
// A confined run's temporary folder: made fresh for each run (mode 0700) in the system's
// temporary folder, where the run sees it, so that it may write one even where the program lies
// in the temporary folder and that folder's other entries are kept from it. Removed with all it
// holds when the run has ended, by descriptors, never following a link, so that nothing the run
// left there leads the removal elsewhere.

#include <expected>
#include <optional>
#include <string>

#include "platform/file_reach.hpp"

namespace mirevast::platform {

class OwnTemporaryFolder {
 public:
  // In the folder TMPDIR names, or /tmp where it names none or one the run does not see (the
  // shown folder); the error is the system's text.
  static std::expected<OwnTemporaryFolder, std::string> make(
      const std::optional<ShownFolder>& shown);

  OwnTemporaryFolder(OwnTemporaryFolder&& other) noexcept;
  OwnTemporaryFolder& operator=(OwnTemporaryFolder&&) = delete;
  OwnTemporaryFolder(const OwnTemporaryFolder&) = delete;
  OwnTemporaryFolder& operator=(const OwnTemporaryFolder&) = delete;
  ~OwnTemporaryFolder();

  const std::string& path() const { return path_; }

 private:
  explicit OwnTemporaryFolder(std::string path) : path_(std::move(path)) {}

  std::string path_;  // empty once moved from
};

}  // namespace mirevast::platform
