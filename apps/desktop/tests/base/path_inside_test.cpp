// Path containment on resolved forms: links and ".." are followed, what does not exist yet is
// taken as written, and a path that cannot be resolved is neither inside nor outside.

#include "base/path_inside.hpp"

#include <gtest/gtest.h>

#include "support/temp_profile.hpp"

namespace mirevast::base {
namespace {

namespace fs = std::filesystem;

enum class Place { inside, folder_itself, outside, unresolvable };

TEST(PathInside, JudgesTheResolvedPath) {
  testing::TempProfile profile;
  const fs::path root = profile.root();
  const fs::path folder = root / "daten";
  fs::create_directories(folder / "tief");
  fs::create_directories(root / "draussen");
  fs::create_symlink(root / "draussen", folder / "ausgang");
  fs::create_symlink(folder / "tief", root / "hinein");
  fs::create_symlink("schleife", folder / "schleife");

  const struct {
    fs::path path;
    Place place;
  } cases[] = {
      {folder / "tief" / "a.pdf", Place::inside},
      {folder / "neu" / "noch" / "nicht.pdf", Place::inside},  // not there yet
      {root / "hinein" / "a.pdf", Place::inside},              // a link into the folder
      {folder, Place::folder_itself},
      {folder / "tief" / "..", Place::folder_itself},
      {root / "daten" / "", Place::folder_itself},
      {folder / ".." / "daten2" / "a.pdf", Place::outside},
      {root / "daten2", Place::outside},  // a longer name is no folder below
      {folder / "ausgang" / "a.pdf", Place::outside},
      {folder / "fehlt" / ".." / ".." / "a.pdf", Place::outside},
      {folder / "schleife" / "a.pdf", Place::unresolvable},
      {"", Place::unresolvable},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(path_inside(c.path, folder, PathBound::strictly_below), c.place == Place::inside);
    EXPECT_EQ(path_inside(c.path, folder, PathBound::equal_allowed),
              c.place == Place::inside || c.place == Place::folder_itself);
    EXPECT_EQ(path_outside(c.path, folder), c.place == Place::outside);
    EXPECT_EQ(path_below(c.path, folder).has_value(), c.place != Place::unresolvable);
  }
}

TEST(PathInside, APartBelowIsGivenAsItResolves) {
  testing::TempProfile profile;
  const fs::path folder = profile.root() / "daten";
  fs::create_directories(folder / "tief");
  fs::create_symlink(folder / "tief", folder / "kurz");

  EXPECT_EQ(path_below(folder / "kurz" / "a.pdf", folder).value(), fs::path("tief/a.pdf"));
  EXPECT_EQ(path_below(folder, folder).value(), fs::path());
  // A folder that cannot be resolved makes every path unresolvable against it.
  fs::create_symlink("schleife", profile.root() / "schleife");
  EXPECT_FALSE(path_below(folder / "a.pdf", profile.root() / "schleife" / "daten"));
}

TEST(PathInside, TheCanonicalFormFollowsLinksAndKeepsWhatIsNotThereYet) {
  testing::TempProfile profile;
  const fs::path folder = fs::canonical(profile.root()) / "daten";
  fs::create_directories(folder / "tief");
  fs::create_symlink(folder / "tief", folder / "kurz");
  fs::create_symlink("schleife", folder / "schleife");

  EXPECT_EQ(canonical_path(folder / "kurz" / ".." / "kurz" / "neu.pdf").value(),
            folder / "tief" / "neu.pdf");
  EXPECT_FALSE(canonical_path(folder / "schleife" / "a.pdf").has_value());
}

}  // namespace
}  // namespace mirevast::base
