// The written form of a log line: no control character survives, and no line outgrows 8 KiB.

#include "logging/safe_log_line.hpp"

#include <gtest/gtest.h>

#include "support/repeated_text.hpp"

namespace mirevast::logging {
namespace {

using testing::repeat;

TEST(SafeLogLine, EscapesEveryControlCharacterAndNothingElse) {
  struct Case {
    std::string line;
    std::string written;
  };
  const Case cases[] = {
      {"stage=connect detail=\"ok\" path=C:\\x", "stage=connect detail=\"ok\" path=C:\\x"},
      {std::string("a\r\nFAKE LINE\0", 13), "a\\r\\nFAKE LINE\\u0000"},
      {"col\tumn", "col\\tumn"},
      {"\x1b[31mred\x7f", "\\u001b[31mred\\u007f"},
      {"next\xC2\x85line \xC2\x9B", "next\\u0085line \\u009b"},                    // C1: NEL, CSI
      {"Grüße € \xF0\x9F\x98\x80 \xC2\xA0", "Grüße € \xF0\x9F\x98\x80 \xC2\xA0"},  // U+00A0 stays
  };
  for (const Case& c : cases) {
    EXPECT_EQ(safe_log_line(c.line), c.written) << c.written;
  }
}

TEST(SafeLogLine, ALongLineIsCutBetweenCharactersAndMarked) {
  const std::string longest(kLongestLogLine, 'a');
  EXPECT_EQ(safe_log_line(longest), longest);

  struct Case {
    std::string name;
    std::string line;
    std::string_view piece;  // the cut keeps whole pieces of this
  };
  const Case cases[] = {
      {"one byte over", longest + "b", "a"},
      {"16 MiB", std::string(16 * 1024 * 1024, 'x'), "x"},
      {"three-byte characters", repeat("€", kLongestLogLine), "€"},
      {"escapes", std::string(kLongestLogLine, '\x01'), "\\u0001"},
  };
  for (const Case& c : cases) {
    const std::string written = safe_log_line(c.line);
    ASSERT_LE(written.size(), kLongestLogLine) << c.name;
    ASSERT_TRUE(written.ends_with(kLogLineCutMarker)) << c.name;
    const std::string kept = written.substr(0, written.size() - kLogLineCutMarker.size());
    EXPECT_EQ(kept, repeat(c.piece, kept.size() / c.piece.size())) << c.name;
    EXPECT_GT(kept.size() + kLogLineCutMarker.size() + c.piece.size(), kLongestLogLine) << c.name;
  }
}

}  // namespace
}  // namespace mirevast::logging
