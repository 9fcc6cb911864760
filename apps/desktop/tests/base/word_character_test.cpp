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

}  // namespace
}  // namespace mirevast::base
