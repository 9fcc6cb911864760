// A value quoted in a refusal: control characters, line separators and bidirectional controls
// taken out, broken UTF-8 repaired, and at most 80 characters kept; a kept name uncut.

#include "base/echoed_value.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mirevast::base {
namespace {

TEST(EchoedValue, IsCleanedAndCut) {
  const std::pair<std::string, std::string> cases[] = {
      {"eur€", "eur€"},
      {"a\x1b[31mb\r\nc\td\x7f", "a[31mbcd"},
      {"x\u2028y\u2029z\u202ew\u2066v\xc2\x85u", "xyzwvu"},
      {"\xff", "\xef\xbf\xbd"},
      {std::string(80, 'a'), std::string(80, 'a')},
      {std::string(81, 'a'), std::string(80, 'a') + "…"},
      {std::string(200, '\n') + "ok", "ok"},
  };
  for (const auto& [given, shown] : cases) {
    EXPECT_EQ(echoed_value(given), shown) << given.substr(0, 20);
  }
  std::string wide;
  for (int i = 0; i < 100; ++i) {
    wide += "ä";
  }
  EXPECT_EQ(echoed_value(wide), wide.substr(0, 160) + "…");
  // A kept name loses the same characters and nothing else.
  EXPECT_EQ(without_control_characters(std::string(81, 'a') + "\x1b\xff"),
            std::string(81, 'a') + "\xef\xbf\xbd");
  EXPECT_TRUE(has_control_characters("a\u2028b"));
  EXPECT_FALSE(has_control_characters("Grüße – ok"));
}

}  // namespace
}  // namespace mirevast::base
