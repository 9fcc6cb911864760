// The beneath-open facility with both resolvers: what the kernel resolves beneath the folder and
// what the fallback walk refuses. Links elsewhere, dangling links and a folder swapped for a link
// after the folder was opened never reach outside.

#include <gtest/gtest.h>

#include <fcntl.h>

#include <filesystem>
#include <fstream>

#include "platform/beneath_folder.hpp"
#include "support/live_database.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::platform {
namespace {

namespace fs = std::filesystem;

// Each TEST_P body runs once per resolver, since folder() hands GetParam() to open. The outside
// folder is a sibling of the project below the same temporary root, so the tests can look there
// for damage.
class BeneathFolderTest : public ::testing::TestWithParam<BeneathResolver> {
 protected:
  void SetUp() override {
    fs::create_directories(inside() / "sub");
    fs::create_directories(outside());
    std::ofstream(inside() / "sub" / "a.txt") << "innen";
    std::ofstream(outside() / "geheim.txt") << "draussen";
    fs::create_directory_symlink(outside(), inside() / "ext");
    // The target neu.html is never created, so this link dangles; a write that followed it would
    // make the file outside.
    fs::create_symlink(outside() / "neu.html", inside() / "d.html");
  }

  fs::path inside() const { return profile.root() / "projekt"; }
  fs::path outside() const { return profile.root() / "draussen"; }
  // The result of open is dereferenced unchecked, which relies on SetUp having created inside()
  // first.
  BeneathFolder folder() const { return *BeneathFolder::open(inside(), GetParam()); }

  testing::TempProfile profile;
};

TEST_P(BeneathFolderTest, NothingLeadsOutThroughALink) {
  const BeneathFolder project = folder();
  EXPECT_TRUE(leads_out_of_folder(project.read_regular_file("ext/geheim.txt").error()));
  EXPECT_TRUE(leads_out_of_folder(project.replace_file("ext/x.html", "x").error()));
  EXPECT_TRUE(leads_out_of_folder(project.replace_file("d.html", "x").error()));
  EXPECT_TRUE(leads_out_of_folder(project.make_folders("ext/neu").error()));
  EXPECT_TRUE(leads_out_of_folder(project.remove_file("ext/geheim.txt").error()));
  // An error alone would not show that nothing was touched before the refusal, so the outside
  // folder is checked on disk too.
  EXPECT_FALSE(fs::exists(outside() / "neu.html"));
  EXPECT_FALSE(fs::exists(outside() / "x.html"));
  EXPECT_FALSE(fs::exists(outside() / "neu"));
  EXPECT_TRUE(fs::exists(outside() / "geheim.txt"));
  // A plain path still has to work, otherwise a resolver that refuses everything would pass.
  EXPECT_EQ(project.read_regular_file("sub/a.txt").value(), "innen");
}

TEST_P(BeneathFolderTest, AFolderSwappedForALinkAfterTheCheckIsNotFollowed) {
  const BeneathFolder project = folder();
  // The swap has to come after folder() has opened the project, while sub was still a real folder.
  fs::remove_all(inside() / "sub");
  fs::create_directory_symlink(outside(), inside() / "sub");
  EXPECT_TRUE(leads_out_of_folder(project.replace_file("sub/geheim.txt", "x").error()));
  // geheim.txt exists outside, so a followed link would have replaced "draussen" with "x".
  EXPECT_EQ(testing::file_bytes(outside() / "geheim.txt"), "draussen");
}

TEST_P(BeneathFolderTest, TheListingSkipsLinks) {
  std::vector<std::string> paths;
  for (const ListedFile& file : folder().list_files()) {
    paths.push_back(file.path);
  }
  // Neither d.html nor ext/geheim.txt, reachable only through ext, may appear.
  EXPECT_EQ(paths, std::vector<std::string>{"sub/a.txt"});
}

INSTANTIATE_TEST_SUITE_P(Resolvers, BeneathFolderTest,
                         ::testing::Values(BeneathResolver::kernel, BeneathResolver::walk));

// Not parameterised, because here the two resolvers give different answers.
TEST(BeneathFolderWalk, RefusesEvenALinkThatStaysInside) {
  testing::TempProfile profile;
  const fs::path inside = profile.root() / "projekt";
  fs::create_directories(inside / "sub");
  std::ofstream(inside / "sub" / "a.txt") << "innen";
  // The relative target is resolved from the link's own folder, so in/a.txt means sub/a.txt.
  fs::create_directory_symlink("sub", inside / "in");
  EXPECT_EQ(BeneathFolder::open(inside, BeneathResolver::kernel)->read_regular_file("in/a.txt"),
            "innen");
  EXPECT_TRUE(leads_out_of_folder(
      BeneathFolder::open(inside, BeneathResolver::walk)->read_regular_file("in/a.txt").error()));
}

}  // namespace
}  // namespace mirevast::platform
