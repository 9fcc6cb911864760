// Break opportunities in words too long for any line, and nowhere else.

#include "base/long_words.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/repeated_text.hpp"

namespace mirevast::base {
namespace {

// Passes texts around the length limit through with_breaks_in_long_words and expects this
// zero-width space after each full run of kLongRun letters, provided that another letter follows.
// Text without such a run must come back unchanged.
constexpr std::string_view kBreak = "\u200b";

TEST(LongWords, BreaksOnlyRunsLongerThanAnyWordAndKeepsCharactersWhole) {
  const std::string run(kLongRun, 'x');
  const std::string accented = "e\u0301";  // e and a combining acute: one letter, two code points
  struct Case {
    std::string name;
    std::string text;
    std::string expected;
  };
  // Letters are counted, not bytes or code points. With kLongRun - 1 plain letters, the accented e
  // fills the run and its mark adds nothing, so the break falls before "y". Three full runs get
  // two breaks and none at the end, and white space sets the count back to zero.
  const Case cases[] = {
      {"words", "Beratung und Montage", "Beratung und Montage"},
      {"a run at the limit", run, run},
      {"one past it", run + "y", run + std::string(kBreak) + "y"},
      {"every limit", testing::repeat(run, 3),
       run + std::string(kBreak) + run + std::string(kBreak) + run},
      {"white space starts anew", run + " " + run + "\n" + run, run + " " + run + "\n" + run},
      {"letters of two bytes count once", testing::repeat("ü", kLongRun) + "ü",
       testing::repeat("ü", kLongRun) + std::string(kBreak) + "ü"},
      {"a combining mark stays with its letter", std::string(kLongRun - 1, 'x') + accented + "y",
       std::string(kLongRun - 1, 'x') + accented + std::string(kBreak) + "y"},
      {"a mark at the break waits for the next letter", run + "\u0301y",
       run + "\u0301" + std::string(kBreak) + "y"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(with_breaks_in_long_words(c.text), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace mirevast::base
