#pragma once
// The parts of an Office Open XML workbook, read from the bytes in memory (never from the path
// again). Each part is read under a cap on its unpacked size, checked while it unpacks, so a
// small file that claims or unpacks to gigabytes is refused rather than read.

#include <zip.h>

#include <cstddef>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace mirevast::platform::workbook {

inline constexpr std::size_t kMaxPartBytes = 256 * 1024 * 1024;

class WorkbookArchive {
 public:
  // `bytes` must outlive the archive. The error is German, for the user.
  static std::expected<WorkbookArchive, std::string> open(std::string_view bytes);

  // None when the archive has no part of this name.
  std::expected<std::optional<std::string>, std::string> part(std::string_view name) const;

 private:
  struct Close {
    void operator()(zip_t* archive) const { zip_discard(archive); }
  };
  explicit WorkbookArchive(zip_t* archive) : archive_(archive) {}
  std::unique_ptr<zip_t, Close> archive_;
};

}  // namespace mirevast::platform::workbook
