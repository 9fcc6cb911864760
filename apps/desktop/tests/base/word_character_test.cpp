#include "base/word_character.hpp"

#include <gtest/gtest.h>

#include <string_view>

namespace mirevast::base {
namespace {

TEST(WordCharacter, CountsUnicodeLettersAndNumbers) {
  // ASCII, an umlaut, a Greek letter, a superscript two (No), a Roman numeral (Nl), a CJK
  // ideograph.
  for (std::string_view text : {"a", "7", "ä", "λ", "²", "\u216B", "\u4E2D", "...x"}) {
    EXPECT_TRUE(has_word_character(text)) << text;
  }
}

TEST(WordCharacter, RefusesPunctuationSpaceAndBrokenBytes) {
  for (std::string_view text : {"", " \t", "...", "-–—", "\u2026", "\xFF\xFE", "\u00A0"}) {
    EXPECT_FALSE(has_word_character(text)) << text;
  }
}

TEST(WordCharacter, TrimsEverythingButLettersAndDigitsAtTheEnds) {
  const struct {
    std::string_view text;
    std::string_view trimmed;
  } cases[] = {{"¡Hallo!", "Hallo"}, {"  danke dir.  ", "danke dir"},
               {"...", ""},          {"\u2026Grüß\u2026", "Grüß"},
               {"-a-b-", "a-b"},     {"\xFFä\xFF", "ä"}};
  for (const auto& c : cases) {
    EXPECT_EQ(trim_non_alphanumeric(c.text), c.trimmed) << c.text;
  }
}

}  // namespace
}  // namespace mirevast::base
