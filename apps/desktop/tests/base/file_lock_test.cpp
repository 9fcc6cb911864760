// A lock on a file or folder: one exclusive holder or many shared ones, the file made for its
// owner alone when missing, and the lock free again once its holder goes.

#include "base/file_lock.hpp"

#include <gtest/gtest.h>

#include "support/temp_profile.hpp"

namespace mirevast::base {
namespace {

namespace fs = std::filesystem;

bool free_for(const fs::path& path, FileLock::Mode mode) {
  auto taken = FileLock::try_take(path, mode);
  return taken && taken->has_value();
}

TEST(FileLock, HoldersExcludeEachOtherAsTheirModesSay) {
  testing::TempProfile profile;
  const fs::path file = profile.root() / "start.lock";
  {
    auto held = FileLock::take(file, FileLock::Mode::exclusive);
    ASSERT_TRUE(held);
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(free_for(file, FileLock::Mode::shared));
    EXPECT_FALSE(free_for(file, FileLock::Mode::exclusive));
  }
  EXPECT_TRUE(free_for(file, FileLock::Mode::exclusive));

  const fs::path folder = profile.root();
  auto shared = FileLock::take(folder, FileLock::Mode::shared);
  ASSERT_TRUE(shared);
  EXPECT_TRUE(free_for(folder, FileLock::Mode::shared));
  EXPECT_FALSE(free_for(folder, FileLock::Mode::exclusive));
  FileLock moved = std::move(*shared);
  EXPECT_FALSE(free_for(folder, FileLock::Mode::exclusive));

  EXPECT_FALSE(FileLock::take(profile.root() / "nirgends" / "x.lock", FileLock::Mode::shared));
}

}  // namespace
}  // namespace mirevast::base
