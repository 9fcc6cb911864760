/*
 * Checks the date arithmetic done on German text, from finding a date to the sentence that states
 * the result. resolve_date_offset takes the first date in the text, looks for an offset or a
 * payment term in a limited window after it, and returns base, signed days and result together.
 * format_date_arithmetic_note turns that value into a note with exact wording, so its tests feed
 * it from the resolver. The mention finder and the month lookup are also tested by themselves,
 * since they differ from the resolver in what they accept.
 */
#include "domains/routing/date_math.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mirevast::routing {
namespace {

using namespace std::chrono;

// The number of days is signed: "minus 1 Tag" is expected as -1, so base plus days gives the
// result in every row.
struct OffsetCase {
  std::string text;
  year_month_day base;
  int days;
  year_month_day result;
};

TEST(DateMath, ResolvesOffsetsAndPaymentTerms) {
  // The expected dates cross month ends, a leap day and a year end. 15.01.2025 plus 30 days uses
  // 16 days to reach 31 January and 14 more to reach 14 February. 1 January 2025 plus 60 days
  // passes 28 February after 58 and ends on 2 March.
  const OffsetCase cases[] = {
      {"Rechnung vom 15.01.2025, Zahlungsziel 30 Tage", 2025y / 1 / 15, 30, 2025y / 2 / 14},
      {"Am 1. März 2024 minus 1 Tag", 2024y / 3 / 1, -1, 2024y / 2 / 29},
      {"Am 1. MÄRZ 2024 - 1 tag", 2024y / 3 / 1, -1, 2024y / 2 / 29},
      {"05. 03. 2025 + 5 tagen", 2025y / 3 / 5, 5, 2025y / 3 / 10},
      {"5.3.2025 PLUS 5 TAGE", 2025y / 3 / 5, 5, 2025y / 3 / 10},
      {"1.1.2025 Zahlungsziel von 14 Tagen", 2025y / 1 / 1, 14, 2025y / 1 / 15},
      {"1.1.2025, 30 Tage Zahlungsziel", 2025y / 1 / 1, 30, 2025y / 1 / 31},
      {"1.1.2025 zahlbar in 10 Tagen", 2025y / 1 / 1, 10, 2025y / 1 / 11},
      {"1.1.2025 fällig in 10 Tagen", 2025y / 1 / 1, 10, 2025y / 1 / 11},
      {"1.1.2025 faellig in 10 Tagen", 2025y / 1 / 1, 10, 2025y / 1 / 11},
      {"1.1.2025 innerhalb von 30 Tagen", 2025y / 1 / 1, 30, 2025y / 1 / 31},
      {"1.1.2025 Frist von 21 Tagen", 2025y / 1 / 1, 21, 2025y / 1 / 22},
      {"1.1.2025 nach 60 Tagen", 2025y / 1 / 1, 60, 2025y / 3 / 2},
      // The offset wins over a payment term, even when it stands later in the window.
      {"1.1.2025 binnen 14 Tagen, dann minus 3 Tage", 2025y / 1 / 1, -3, 2024y / 12 / 29},
      // Only the first date counts.
      {"31.12.2024 bis 5.1.2025 plus 1 Tag", 2024y / 12 / 31, 1, 2025y / 1 / 1},
  };
  for (const auto& c : cases) {
    auto offset = resolve_date_offset(c.text);
    ASSERT_TRUE(offset) << c.text;
    EXPECT_EQ(offset->base, c.base) << c.text;
    EXPECT_EQ(offset->days, c.days) << c.text;
    EXPECT_EQ(offset->result, c.result) << c.text;
  }
}

TEST(DateMath, GivesNoneWithoutUsableDateOrOffset) {
  // The window begins right after the date. One space, 120 letters and another space put "plus"
  // beyond its 120 characters.
  const std::string far_offset = "1.1.2025 " + std::string(120, 'x') + " plus 5 Tage";
  const std::string cases[] = {
      "kein Datum, plus 5 Tage",
      "31.02.2025, danach 1.3.2025 plus 5 Tage",  // first date not real: later ones not tried
      "plus 5 Tage ab dem 1.1.2025",              // offset before the date
      far_offset,                                 // offset starts after the 120-char window
      "1.1.2025 sind 5 Tage",                     // no direction, no payment term
      "5. Maerz 2025 plus 1 Tag",                 // ae spelling is not a month name
  };
  for (const auto& text : cases) {
    EXPECT_FALSE(resolve_date_offset(text)) << text;
  }
}

TEST(DateMath, WindowCountsCharactersNotBytes) {
  // The offset ends at the 119th character after the date but far beyond its 120th byte.
  std::string text = "1.1.2025 ";
  // One space, 110 umlauts and the eight characters of " +2 Tage" make 119 characters. Each umlaut
  // takes two bytes in UTF-8, so the same stretch is 229 bytes long and a window counted in bytes
  // would cut the offset off.
  for (int i = 0; i < 110; ++i) {
    text += "ä";
  }
  text += " +2 Tage";
  auto offset = resolve_date_offset(text);
  ASSERT_TRUE(offset);
  EXPECT_EQ(offset->days, 2);
}

TEST(DateMath, NoteStatesTheResultExactly) {
  auto forward = resolve_date_offset("Rechnung vom 15.01.2025, Zahlungsziel 30 Tage");
  ASSERT_TRUE(forward);
  EXPECT_EQ(format_date_arithmetic_note(*forward),
            "Deterministisch berechnetes Datum (bereits korrekt geprüft, NICHT selbst "
            "nachrechnen oder abweichen): 15.01.2025 + 30 Tage = 14.02.2025. Verwende in deiner "
            "Antwort exakt dieses Ergebnis.");
  // The minus sign is written apart from the number, the day and month are padded to two digits,
  // and "Tage" stays plural even for one day.
  auto back = resolve_date_offset("Am 1. März 2024 minus 1 Tag");
  ASSERT_TRUE(back);
  EXPECT_TRUE(format_date_arithmetic_note(*back).ends_with(
      "01.03.2024 - 1 Tage = 29.02.2024. Verwende in deiner Antwort exakt dieses Ergebnis."));
}

TEST(DateMath, FindsRealMentionsWithBytePositions) {
  const std::string text = "Vom 1. März 2024 über 30.2.2024 bis 05.03.2025.";
  // The unreal 30.2.2024 is skipped and the search goes on, whereas resolve_date_offset gives up
  // when the first date isn't real.
  auto mentions = find_date_mentions(text);
  ASSERT_EQ(mentions.size(), 2u);
  // The end position is exclusive and both count bytes, which is what substr takes. "1. März 2024"
  // has 12 characters but spans 13 bytes.
  EXPECT_EQ(text.substr(mentions[0].start, mentions[0].end - mentions[0].start), "1. März 2024");
  EXPECT_EQ(mentions[0].date, 2024y / 3 / 1);
  EXPECT_EQ(text.substr(mentions[1].start, mentions[1].end - mentions[1].start), "05.03.2025");
  EXPECT_EQ(mentions[1].date, 2025y / 3 / 5);
}

// The lookup expects lower-case names and refuses "März", so text such as "MÄRZ" has to be
// lowered, umlaut included, before it gets here. "marz" is accepted, but "maerz" isn't.
TEST(DateMath, MonthNames) {
  EXPECT_EQ(month_number("märz"), 3u);
  EXPECT_EQ(month_number("marz"), 3u);
  EXPECT_EQ(month_number("dezember"), 12u);
  EXPECT_FALSE(month_number("maerz"));
  EXPECT_FALSE(month_number("März"));
}

}  // namespace
}  // namespace mirevast::routing
