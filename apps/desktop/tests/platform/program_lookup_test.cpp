// The machine's program lookup keeps its answers: a chat turn asks for the same programs every
// time, so a second lookup must not search the disk again, and a changed PATH must.

#include "platform/linux/program_lookup.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/temp_profile.hpp"

namespace mirevast::platform {
namespace {

namespace fs = std::filesystem;

class SearchPath {
 public:
  SearchPath() {
    if (const char* path = std::getenv("PATH")) {
      saved_ = path;
    }
  }
  ~SearchPath() {
    if (saved_) {
      ::setenv("PATH", saved_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }
  void set(const fs::path& folder) { ::setenv("PATH", folder.c_str(), 1); }

 private:
  std::optional<std::string> saved_;
};

ProgramQuery started_by(std::string name) {
  ProgramQuery query;
  query.executable_names = {std::move(name)};
  return query;
}

fs::path program_in(const fs::path& folder) {
  fs::create_directories(folder);
  const fs::path path = folder / "mirevast-probe-tool";
  std::ofstream(path) << "#!/bin/sh\nexit 0\n";
  ::chmod(path.c_str(), 0755);
  return path;
}

TEST(GioProgramLookup, SearchesAgainOnlyWhenThePathChanges) {
  const testing::TempProfile home;
  SearchPath search;
  const fs::path first = program_in(home.root() / "first");
  const fs::path second = program_in(home.root() / "second");
  const ProgramQuery query = started_by("mirevast-probe-tool");
  GioProgramLookup lookup;

  search.set(first.parent_path());
  EXPECT_EQ(lookup.find_programs({&query, 1}).at(0), first.string());
  // Gone from the disk but still answered: the second call did not search.
  fs::remove(first);
  EXPECT_EQ(lookup.find_programs({&query, 1}).at(0), first.string());

  search.set(second.parent_path());
  EXPECT_EQ(lookup.find_programs({&query, 1}).at(0), second.string());
  search.set(first.parent_path());
  EXPECT_EQ(lookup.find_programs({&query, 1}).at(0), std::nullopt);
}

TEST(GioProgramLookup, OtherQueriesAreSearched) {
  const testing::TempProfile home;
  SearchPath search;
  const fs::path program = program_in(home.root() / "bin");
  search.set(program.parent_path());
  const ProgramQuery known = started_by("mirevast-probe-tool");
  const ProgramQuery unknown = started_by("mirevast-no-such-tool");
  GioProgramLookup lookup;

  EXPECT_EQ(lookup.find_programs({&unknown, 1}).at(0), std::nullopt);
  EXPECT_EQ(lookup.find_programs({&known, 1}).at(0), program.string());
}

}  // namespace
}  // namespace mirevast::platform
