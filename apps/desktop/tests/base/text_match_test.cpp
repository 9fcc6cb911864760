#include "base/text_match.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mirevast::base {
namespace {

// U+0130 (capital I with a dot above) lower-cases to "i" followed by U+0307.
constexpr std::string_view kDottedI = "\xC4\xB0";
constexpr std::string_view kCombiningDot = "\xCC\x87";

TEST(TextMatch, FindsPhraseInAnyLetterCase) {
  EXPECT_TRUE(contains_ignore_case("DU HAST GESAGT, dass", "du hast gesagt"));
  EXPECT_TRUE(contains_ignore_case("Aber Du Hast GeSagt", "du hast gesagt"));
  EXPECT_TRUE(contains_ignore_case("GRÖSSE", "grösse"));
  EXPECT_FALSE(contains_ignore_case("du hast nichts gesagt", "du hast gesagt"));
  EXPECT_TRUE(contains_ignore_case("", ""));
  EXPECT_TRUE(contains_ignore_case("abc", ""));
  EXPECT_FALSE(contains_ignore_case("", "a"));
}

TEST(TextMatch, CountsLengthInTheGivenText) {
  const std::string text = std::string(kDottedI) + "STANBUL";
  std::string needle = "i" + std::string(kCombiningDot) + "stanbul";
  CaseMatch match = match_ignore_case_at(text, 0, needle);
  EXPECT_TRUE(match.matched);
  EXPECT_EQ(match.length, text.size());  // two bytes for the dotted I, not three
  // The needle ends inside the dotted I's two-character mapping.
  EXPECT_FALSE(match_ignore_case_at(text, 0, "i").matched);
  // Inside a character is not a place to match.
  EXPECT_FALSE(match_ignore_case_at(text, 1, "").matched);
}

TEST(TextMatch, RemovesAfterExpandingCharacterWithoutSplittingIt) {
  const std::string text = "x" + std::string(kDottedI) + "ABCy";
  EXPECT_EQ(remove_ignore_case(text, "abc"), "x" + std::string(kDottedI) + "y");
}

TEST(TextMatch, RemovesEveryOccurrence) {
  EXPECT_EQ(remove_ignore_case("MARKER eins Marker zwei marker", "marker"), " eins  zwei ");
  EXPECT_EQ(remove_ignore_case("aaa", "aa"), "a");  // no overlapping matches
  EXPECT_EQ(remove_ignore_case("Text bleibt", ""), "Text bleibt");
}

// The search passes over ASCII that cannot start the needle, but still decodes every other
// character: the Kelvin sign lower-cases to an ASCII "k".
TEST(TextMatch, FindsFromAPositionWithoutSkippingCharactersThatLowerCaseToTheNeedle) {
  const std::string kelvin = "\u212A";
  const std::string text = "xx K" + kelvin + "ante kante";
  auto first = find_ignore_case(text, "kante");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->pos, 4u);
  EXPECT_EQ(first->length, kelvin.size() + 4);
  auto second = find_ignore_case(text, "kante", first->pos + first->length);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->pos, text.size() - 5);
  EXPECT_FALSE(find_ignore_case(text, "kante", text.size() - 4));
  EXPECT_FALSE(find_ignore_case(text, "ante", 5));  // inside the Kelvin sign
  EXPECT_EQ(find_ignore_case(text, "", 3)->pos, 3u);
}

}  // namespace
}  // namespace mirevast::base
