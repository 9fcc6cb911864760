/*
 * Tells letters and numbers of any script from punctuation, white space and bytes that are not
 * UTF-8. That one distinction is checked for a whole text, at a byte position, for trimming the
 * ends, for cutting into pieces and for counting. Positions are byte offsets, so a character may
 * span several of them.
 */
#include "base/word_character.hpp"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace mirevast::base {
namespace {

// One such character anywhere is enough: "...x" passes on its last.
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

TEST(WordCharacter, LooksAtTheCharacterAtOrBeforeAByte) {
  // At the end of a text there is nothing at the position but still something before it, as with
  // "gold" at 4. In "Grüß²" byte 6 is where the ² starts, with the two-byte ß before it. A
  // position past the end, as with "a" at 9, answers false both ways.
  const struct {
    std::string_view text;
    std::size_t pos;
    bool at;
    bool before;
  } cases[] = {
      {"gold", 0, true, false},  {"gold", 4, false, true},  {"ä-ö", 2, false, true},
      {"ä-ö", 3, true, false},  // "ä" is two bytes
      {"x\xFF", 1, false, true}, {"\xFFx", 1, true, false}, {"\xC3\xA4", 2, false, true},
      {"", 0, false, false},     {"Grüß²", 6, true, true},  {"a", 9, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(word_character_at(c.text, c.pos), c.at) << c.text << " @" << c.pos;
    EXPECT_EQ(word_character_before(c.text, c.pos), c.before) << c.text << " @" << c.pos;
  }
}

TEST(WordCharacter, TrimsEverythingButLettersAndDigitsAtTheEnds) {
  // Only the ends are cut, so the hyphen inside "a-b" stays. Broken bytes go like punctuation.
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

TEST(WordCharacter, CutsPiecesAtEverythingElseAndCountsLettersAndNumbers) {
  // The hyphen, the broken byte and the ellipsis all separate, while ² is a number and stays with
  // its word.
  const std::vector<std::string_view> pieces = word_pieces("--Rechnung 2023-17\xFFMüller²…x");
  EXPECT_EQ(pieces, (std::vector<std::string_view>{"Rechnung", "2023", "17", "Müller²", "x"}));
  EXPECT_TRUE(word_pieces(" ,.; ").empty());

  // Six letters of the name and the numeral make 7; 4, 2 and the numeral make 3. The sum, 10,
  // exceeds the nine characters counted.
  const WordCharacterCounts counts = count_word_characters("Müller 42 \u216B");
  EXPECT_EQ(counts.letters, 7u);  // the Roman numeral is a letter and a number
  EXPECT_EQ(counts.numbers, 3u);
}

}  // namespace
}  // namespace mirevast::base
