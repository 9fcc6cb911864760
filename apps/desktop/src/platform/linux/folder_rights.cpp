#include "platform/folder_rights.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "logging/logging.hpp"

namespace mirevast::platform {

namespace {

std::optional<std::string> restrict(const std::filesystem::path& dir) {
  struct stat info {};
  if (stat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    return "directory does not exist";
  }
  // A folder owned by someone else stays as it is: our own rights would not protect it.
  if (info.st_uid != geteuid()) {
    return "directory is owned by another user";
  }
  if (chmod(dir.c_str(), S_IRWXU) != 0) {
    return std::string("chmod failed: ") + std::strerror(errno);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> restrict_directory_permissions(const std::filesystem::path& dir) {
  auto failure = restrict(dir);
  if (failure) {
    logging::warn("mirevast::platform::linux::folder_rights",
                  "could not restrict permissions on " + dir.string() + ": " + *failure);
  }
  return failure;
}

}  // namespace mirevast::platform
