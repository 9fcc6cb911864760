// How a data folder is named among the user's profiles: the default folder goes without a name,
// any other by the hash of where it really lies.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "runtime/app_dirs.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::runtime {
namespace {

TEST(ProfileName, TheDefaultFolderHasNoNameAndAnotherOneTheSameWhicheverWayItIsReached) {
  testing::TempProfile home;
  const std::string previous = std::getenv("HOME") != nullptr ? std::getenv("HOME") : "";
  setenv("HOME", home.root().c_str(), 1);
  const auto usual = home.root() / ".local/share/com.kelmaro.app";
  const auto other = home.root() / "elsewhere/com.kelmaro.app";
  std::filesystem::create_directories(other);
  std::filesystem::create_directory_symlink(other, home.root() / "link");

  EXPECT_EQ(named_profile(usual), std::nullopt);
  EXPECT_EQ(named_profile(home.root() / ".local/share/../share/com.kelmaro.app"), std::nullopt);
  const auto named = named_profile(other);
  ASSERT_TRUE(named);
  EXPECT_EQ(named->size(), 32u);
  EXPECT_EQ(named->find_first_not_of("0123456789abcdef"), std::string::npos) << *named;
  EXPECT_EQ(named_profile(home.root() / "link"), named);
  EXPECT_NE(named_profile(home.root() / "elsewhere/other"), named);
  setenv("HOME", previous.c_str(), 1);
}

}  // namespace
}  // namespace mirevast::runtime
