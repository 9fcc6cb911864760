#pragma once
// A small tmpfs of the test's own mounted on a folder, in a mount namespace of the test's thread
// and the programs it starts, so that nothing of it outlives the test; none where the system
// allows no mounts. A filler file takes its space until as little is left as a test asks.

#include <cstddef>
#include <filesystem>
#include <optional>

namespace mirevast::testing {

class SmallDisk {
 public:
  static std::optional<SmallDisk> mount_on(const std::filesystem::path& folder, std::size_t bytes);
  SmallDisk(SmallDisk&& other) noexcept;
  SmallDisk& operator=(SmallDisk&&) = delete;
  ~SmallDisk();

  // A filler file takes, or gives back, space until about `bytes` are left; throws
  // std::runtime_error when it cannot.
  void leave_free(std::size_t bytes);

 private:
  explicit SmallDisk(std::filesystem::path folder) : folder_(std::move(folder)) {}
  std::filesystem::path folder_;
};

}  // namespace mirevast::testing
