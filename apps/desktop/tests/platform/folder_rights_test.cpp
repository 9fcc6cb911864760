/*
 * Widens a new folder to 0755, has it restricted and reads the mode back from disk, then expects
 * an error text for a missing folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/folder_rights.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::platform {
namespace {

TEST(DataFolderProtection, OnlyTheOwnerMayEnter) {
  testing::TempProfile profile;
  auto dir = profile.root() / "data";
  std::filesystem::create_directories(dir);
  chmod(dir.c_str(), 0755);
  EXPECT_EQ(platform::restrict_directory_permissions(dir), std::nullopt);
  struct stat info {};
  ASSERT_EQ(stat(dir.c_str(), &info), 0);
  // The mask drops the file type bits st_mode also carries.
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  EXPECT_EQ(platform::restrict_directory_permissions(profile.root() / "missing"),
            "directory does not exist");
}

}  // namespace
}  // namespace mirevast::platform
