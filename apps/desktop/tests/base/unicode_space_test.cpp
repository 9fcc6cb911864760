// The one trim: Unicode white space at either end, or one end alone, and bytes that are not
// UTF-8 never taken for space.

#include "base/unicode_space.hpp"

#include <gtest/gtest.h>

namespace mirevast::base {
namespace {

TEST(UnicodeSpace, TrimsEitherEndOrOne) {
  const struct {
    std::string_view text, both, start, end;
  } cases[] = {
      {" \t a b \r\n", "a b", "a b \r\n", " \t a b"},
      {"\u00A0\u3000wort\u2009\u0085", "wort", "wort\u2009\u0085", "\u00A0\u3000wort"},
      {"\v\f x \v", "x", "x \v", "\v\f x"},
      {"  ", "", "", ""},
      {"", "", "", ""},
      // A lone continuation byte is no space, whatever it follows.
      {" \xA0 ", "\xA0", "\xA0 ", " \xA0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim_white_space(c.text), c.both) << c.text;
    EXPECT_EQ(trim_white_space_start(c.text), c.start) << c.text;
    EXPECT_EQ(trim_white_space_end(c.text), c.end) << c.text;
  }
}

TEST(UnicodeSpace, TrimmedTextsAreSlicesOfTheGivenOne) {
  const std::string_view text = "  mitte  ";
  EXPECT_EQ(trim_white_space_start(text).data(), text.data() + 2);
  EXPECT_EQ(trim_white_space_end(text).data(), text.data());
  EXPECT_EQ(trim_white_space_start("   ").size(), 0u);
}

}  // namespace
}  // namespace mirevast::base
