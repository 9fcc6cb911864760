/*
 * Mounts a size-limited tmpfs and steers its free space by resizing one filler file. The object
 * owns the mount: its destructor detaches the folder, while a moved-from object has an empty
 * folder and detaches nothing.
 */
#include "support/small_disk.hpp"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace mirevast::testing {

namespace fs = std::filesystem;

std::optional<SmallDisk> SmallDisk::mount_on(const fs::path& folder, std::size_t bytes) {
  fs::create_directories(folder);
  const std::string options = "size=" + std::to_string(bytes) + ",mode=0700";
  // The order matters: the new namespace comes first, then private propagation, so that the tmpfs
  // mounted last does not spread to the namespace the thread came from. The first call that fails
  // ends the chain.
  if (::unshare(CLONE_NEWNS) != 0 ||
      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
    return std::nullopt;
  }
  return SmallDisk(folder);
}

SmallDisk::SmallDisk(SmallDisk&& other) noexcept : folder_(std::exchange(other.folder_, {})) {}

SmallDisk::~SmallDisk() {
  if (!folder_.empty()) {
    ::umount2(folder_.c_str(), MNT_DETACH);
  }
}

void SmallDisk::leave_free(std::size_t bytes) {
  struct statvfs disk {};
  if (::statvfs(folder_.c_str(), &disk) != 0) {
    throw std::runtime_error("statvfs failed");
  }
  const auto free = static_cast<off_t>(disk.f_bavail * disk.f_frsize);
  const fs::path filler = folder_ / "filler";
  const int fd = ::open(filler.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    throw std::runtime_error("the filler could not be opened");
  }
  const off_t size = ::lseek(fd, 0, SEEK_END);
  // A filler of 600 with 400 free and 700 asked for gives 600 + 400 - 700 = 300, so it shrinks.
  // Growing uses posix_fallocate because ftruncate would only leave a hole that takes no space. A
  // negative result means that even an empty filler could not free enough.
  const off_t wanted = size + free - static_cast<off_t>(bytes);
  const bool done = wanted >= 0 && (wanted > size ? ::posix_fallocate(fd, size, wanted - size)
                                                  : ::ftruncate(fd, wanted)) == 0;
  ::close(fd);
  if (!done) {
    throw std::runtime_error("the filler could not take the space");
  }
}

}  // namespace mirevast::testing
