#pragma once
// File operations that cannot leave a folder. The folder is opened once and every relative path
// is resolved by the kernel beneath that handle (openat2 with RESOLVE_BENEATH): neither "..", a
// link that points elsewhere, a dangling link nor a folder swapped for a link between a check and
// the use leads out. Where the kernel refuses openat2, a walk level by level refuses every link.
// The folder's own name is no link either, and a file with a second hard link is neither read
// nor replaced: both would reach a file that lies elsewhere. A caller that hands a file on to
// someone else refuses every link below the folder too, so that what it opens is the very entry
// it was asked for.
// Relative paths here are already checked and normalised: segments joined by "/", no "." or "..".

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace mirevast::platform {

enum class BeneathResolver {
  kernel,    // openat2; falls back to the walk where the kernel refuses it
  no_links,  // openat2 refusing every link, even one that stays inside; else the walk
  walk,      // the walk alone, which refuses every link (tests, benchmarks)
};

// An open descriptor, closed with the object.
class OwnedFd {
 public:
  OwnedFd() = default;
  explicit OwnedFd(int fd) : fd_(fd) {}
  OwnedFd(OwnedFd&& other) noexcept : fd_(other.release()) {}
  OwnedFd& operator=(OwnedFd&& other) noexcept;
  OwnedFd(const OwnedFd&) = delete;
  OwnedFd& operator=(const OwnedFd&) = delete;
  ~OwnedFd();

  int get() const { return fd_; }
  int release();

 private:
  int fd_ = -1;
};

enum class EntryKind { regular, folder, other };

struct EntryFacts {
  EntryKind kind = EntryKind::other;
  std::uint64_t bytes = 0;
};

// One file of a listing: its path below the folder (the bytes of its names) and its size.
struct ListedFile {
  std::string path;
  std::uint64_t bytes = 0;
};

class BeneathFolder {
 public:
  // The folders above it may be links, the folder itself not (ELOOP); what lies below it may
  // not leave it.
  static std::expected<BeneathFolder, std::error_code> open(
      const std::filesystem::path& folder, BeneathResolver resolver = BeneathResolver::kernel);

  // Descriptor of `relative` ("" for the folder itself), opened with `flags` (O_CLOEXEC added).
  std::expected<OwnedFd, std::error_code> open_below(std::string_view relative, int flags,
                                                     unsigned mode = 0) const;

  // What lies at `relative`, links inside the folder followed.
  std::expected<EntryFacts, std::error_code> facts(std::string_view relative) const;

  // Creates every missing folder of `relative`, one level at a time.
  std::expected<void, std::error_code> make_folders(std::string_view relative) const;

  // The whole content of a regular file, read from the descriptor that was checked. Opened
  // without blocking, so a named pipe answers at once: a folder fails with EISDIR, anything else
  // that is no regular file with not_regular_file_error(), a file with more than one link with
  // hard_linked_file_error(), one larger than `max_bytes` (also one that grows past it while it
  // is read) with EFBIG.
  std::expected<std::string, std::error_code> read_regular_file(
      std::string_view relative, std::uint64_t max_bytes = UINT64_MAX) const;

  // Either the old file or the whole new one: the bytes go to a temporary file beside it, are
  // flushed and renamed into place; an existing file's mode stays. A folder fails with EISDIR,
  // anything else that is no regular file with not_regular_file_error(), a file with more than
  // one link with hard_linked_file_error().
  std::expected<void, std::error_code> replace_file(std::string_view relative,
                                                    std::string_view bytes) const;

  // Removes the file (unlinkat on its parent); false when nothing is there. A folder fails.
  std::expected<bool, std::error_code> remove_file(std::string_view relative) const;

  // Every entry below the folder that is neither a folder nor a link, in the file system's
  // order. Links are neither listed nor followed; a sub-folder that cannot be read is skipped.
  std::vector<ListedFile> list_files() const;

 private:
  BeneathFolder(OwnedFd fd, BeneathResolver resolver) : fd_(std::move(fd)), resolver_(resolver) {}

  OwnedFd fd_;
  BeneathResolver resolver_;
};

// The failure of a path that would lead out of the folder through a link.
bool leads_out_of_folder(std::error_code error);

// The failure for an entry that is neither a regular file nor a folder (a pipe, a device).
std::error_code not_regular_file_error();
bool is_not_regular_file(std::error_code error);

// The failure for a file that has more than one link: another name of it may lie anywhere.
std::error_code hard_linked_file_error();
bool is_hard_linked_file(std::error_code error);

}  // namespace mirevast::platform
