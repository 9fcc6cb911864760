// Which file names are searched as titles, and as which phrase.

#include "domains/documents/title_phrase.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace mirevast::documents {
namespace {

TEST(TitlePhrase, StemWordsWithoutFillersAndOnlyWithFourLetters) {
  const struct {
    std::string_view file_name;
    std::optional<std::string> phrase;
  } cases[] = {
      {"Projekt Orion.md", R"("projekt orion")"},
      {"Rechnung_2024_final_v2.pdf", R"("rechnung 2024")"},
      {"IMG_0042.jpg", std::nullopt},  // three letters
      {"Kopie.pdf", std::nullopt},     // a filler word alone
      {"FINAL Bericht", R"("bericht")"},
      {"archiv.tar.gz", R"("archiv tar")"},
      {".hidden", std::nullopt},  // the only "." starts the name: the stem is empty
      {"Überblick", R"("überblick")"},
      {"a1b2c3", std::nullopt},  // digits are no letters
      {"Äöü ß", R"("äöü ß")"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(title_search_phrase(c.file_name), c.phrase) << c.file_name;
  }
}

}  // namespace
}  // namespace mirevast::documents
