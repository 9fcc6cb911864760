// The German texts for failed file operations: the named cases, whichever category the error
// comes in, and the numbered fallback.

#include "platform/file_error_text.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace mirevast::platform {
namespace {

TEST(FileErrorText, NamesTheCasesFileCommandsMeet) {
  struct Case {
    int error;
    std::string_view text;
  } cases[] = {
      {ENOENT, "Datei oder Ordner nicht gefunden"},
      {ENOTDIR, "Datei oder Ordner nicht gefunden"},
      {EISDIR, "Der Pfad ist ein Ordner, keine Datei"},
      {EACCES, "Keine Berechtigung für diese Datei oder diesen Ordner"},
      {EPERM, "Keine Berechtigung für diese Datei oder diesen Ordner"},
      {EBUSY, "Die Datei wird gerade von einem anderen Programm verwendet"},
      {ENOSPC, "Auf dem Datenträger ist kein Speicherplatz mehr frei"},
      {EDQUOT, "Auf dem Datenträger ist kein Speicherplatz mehr frei"},
      {EIO, "Unerwarteter Fehler des Dateisystems (Code 5)"},
  };
  for (const auto& c : cases) {
    // The file system library reports in the system category, errno readers in the generic one.
    EXPECT_EQ(file_error_text({c.error, std::generic_category()}), c.text) << c.error;
    EXPECT_EQ(file_error_text({c.error, std::system_category()}), c.text) << c.error;
  }
}

TEST(FileErrorText, ReadsTheErrorOfARealFailure) {
  std::error_code ec;
  std::filesystem::resize_file("/gibt/es/nicht", 1, ec);
  EXPECT_EQ(file_error_text(ec), "Datei oder Ordner nicht gefunden");
  ASSERT_LT(::open("/", O_WRONLY), 0);
  EXPECT_EQ(file_error_text(last_system_error()), "Der Pfad ist ein Ordner, keine Datei");
}

}  // namespace
}  // namespace mirevast::platform
