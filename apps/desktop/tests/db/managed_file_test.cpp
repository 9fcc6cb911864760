// The managed-file check: every way a stored path could leave its managed folder is refused.

#include "db/managed_file.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <system_error>

#include "support/temp_profile.hpp"

namespace mirevast::db {
namespace {

namespace fs = std::filesystem;

// Lays out real folders, files and links in a temporary profile and runs resolve_managed_file over
// them. Its outcome is a path, an absence or a refusal with a reason; describe turns the three
// into one string, so a table of cases can compare them alike and a wrong kind of outcome shows up
// as a wrong text.
std::string describe(const ManagedFileOutcome& outcome) {
  if (const auto* path = std::get_if<fs::path>(&outcome)) {
    return "file " + path->string();
  }
  if (std::holds_alternative<ManagedFileAbsent>(outcome)) {
    return "absent";
  }
  return std::get<ManagedFileRefused>(outcome).reason;
}

TEST(ManagedFile, RefusesEveryPathOutsideItsFolder) {
  testing::TempProfile profile;
  const fs::path data = profile.root() / "data";
  fs::create_directories(data / "sources" / "tiefer");
  fs::create_directories(data / "invoices");
  fs::create_directories(profile.root() / "draussen");
  // The managed folder itself is the link here. Its e.json exists, so the refusal must come from
  // where the folder leads and not from a missing file.
  fs::create_symlink(profile.root() / "draussen", data / "exports");
  std::ofstream(data / "sources" / "a.pdf") << "x";
  std::ofstream(data / "sources" / "tiefer" / "b.pdf") << "x";
  std::ofstream(data / "invoices" / "r.pdf") << "x";
  std::ofstream(profile.root() / "draussen" / "e.json") << "x";

  // A path may be relative to the data folder or absolute; both spellings of sources/a.pdf give
  // the same file. A path with ".." is refused even where it would end up inside again, as
  // sources/../sources/a.pdf does.
  struct Case {
    std::string_view folder;
    std::string path;
    std::string expected;
  } cases[] = {
      {"sources", "", "Pfad enthält „..“ oder ist leer"},
      {"sources", "sources/../sources/a.pdf", "Pfad enthält „..“ oder ist leer"},
      {"sources", "sources/fehlt.pdf", "absent"},
      {"sources", "sources/tiefer", "Pfad ist ein Ordner"},
      {"sources", "sources/tiefer/b.pdf", "Datei liegt nicht unmittelbar im verwalteten Ordner"},
      {"sources", "invoices/r.pdf", "Datei liegt nicht unmittelbar im verwalteten Ordner"},
      {"exports", "exports/e.json", "verwalteter Ordner zeigt aus dem Datenordner heraus"},
      {"sources", "sources/a.pdf", "file " + (data / "sources/a.pdf").string()},
      {"sources", (data / "sources/a.pdf").string(), "file " + (data / "sources/a.pdf").string()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(describe(resolve_managed_file(data, c.folder, c.path)), c.expected) << c.path;
  }
}

// A data folder named through a link loop cannot be made canonical: the file it would hold is
// refused, not taken as inside.
TEST(ManagedFile, RefusesWhenTheDataFolderCannotBeResolved) {
  testing::TempProfile profile;
  const fs::path data = profile.root() / "data";
  fs::create_directories(data / "sources");
  std::ofstream(data / "sources" / "a.pdf") << "x";
  // The link's target is its own name, so following it never ends and the system reports ELOOP.
  fs::create_symlink("schleife", profile.root() / "schleife");
  const fs::path unresolvable = profile.root() / "schleife" / "data";

  // The file is given by its real absolute path and exists, which leaves the data folder as the
  // one thing that cannot be resolved.
  EXPECT_EQ(describe(resolve_managed_file(unresolvable, "sources",
                                          (data / "sources" / "a.pdf").string())),
            std::error_code(ELOOP, std::generic_category()).message());
}

}  // namespace
}  // namespace mirevast::db
