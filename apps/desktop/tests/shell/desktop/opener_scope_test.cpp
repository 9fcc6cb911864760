// The page may have files opened only below the data folder's invoices and exports folders,
// and links only of the four allowed schemes.

#include <gtest/gtest.h>

#include <fstream>

#include "shell/desktop/opener_scope.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::shell {
namespace {

// None of the files named here is created, nor is the exports folder, so the check must also
// decide on paths that do not exist yet.
TEST(OpenerScopeTest, FilesOnlyBelowInvoicesAndExports) {
  testing::TempProfile profile;
  auto data = profile.root() / "data" / "com.kelmaro.app";
  std::filesystem::create_directories(data / "invoices" / "2024" / "03");
  std::filesystem::create_directories(profile.root() / "Downloads");
  // A path through this link begins with the invoices folder but ends in Downloads, so comparing
  // the text alone would allow it.
  std::filesystem::create_symlink(profile.root() / "Downloads", data / "invoices" / "escape");
  // The link's target is relative to its own folder, so it points at itself and resolving it
  // fails; a failure has to count as refused.
  std::filesystem::create_symlink("loop", data / "invoices" / "loop");
  // The invoices folder itself is refused, only what lies below it is allowed. "invoicesX" catches
  // a comparison by bare prefix, and a relative path is refused even though it names invoices.
  const struct {
    std::filesystem::path path;
    bool allowed;
  } cases[] = {
      {data / "invoices" / "2024" / "03" / "R-17.pdf", true},
      {data / "invoices" / "R-1.pdf", true},
      {data / "exports" / "export.zip", true},
      {data / "invoices", false},
      {data / "invoices" / ".." / "mirevast.db", false},
      {data / "invoices" / "escape" / "other.pdf", false},
      {data / "invoices" / "loop" / "R-1.pdf", false},  // cannot be made canonical
      {data / "invoicesX" / "R-1.pdf", false},
      {data / "mirevast.db", false},
      {profile.root() / "Downloads" / "R-1.pdf", false},
      {"invoices/R-1.pdf", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(path_in_open_scope(c.path, data), c.allowed) << c.path;
  }
}

TEST(OpenerScopeTest, LinksOnlyOfTheAllowedSchemes) {
  // "HTTPS" shows that the scheme's case does not matter, "httpx" that the scheme is compared
  // whole and not by its beginning.
  const struct {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://example.org/a", true},
      {"http://example.org", true},
      {"mailto:info@example.org", true},
      {"tel:+49301234", true},
      {"HTTPS://example.org", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"", false},
      {"httpx://example.org", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(url_in_open_scope(c.url), c.allowed) << c.url;
  }
}

}  // namespace
}  // namespace mirevast::shell
