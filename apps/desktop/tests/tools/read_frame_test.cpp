// The list reads' shared frame: the count sentence, the list evidence and the period.

#include "tools/read_frame.hpp"

#include <gtest/gtest.h>

namespace mirevast::tools {
namespace {

TEST(ReadFrame, TheCountSentenceSaysWhetherTheModelSeesEverything) {
  EXPECT_EQ(count_sentence(true, 3, "Termin(e)", 3), "3 Termin(e).");
  EXPECT_EQ(count_sentence(true, 0, "Termin(e)", 0), "0 Termin(e).");
  // The total is exact at 60 but only 50 are listed, so the sentence must warn against summing up
  // from the excerpt. With 3 of 3 above, the plain count is enough.
  EXPECT_EQ(count_sentence(true, 60, "Ziel(e)", 50),
            "60 Ziel(e). Die ersten 50 sind hier aufgeführt — für die übrigen den Zeitraum "
            "eingrenzen oder gezielt suchen. Aus diesem Ausschnitt keine Summe oder Gesamtaussage "
            "für den ganzen Zeitraum ableiten.");
  // Without an exact count the total passed in, 0, is not quoted; the 50 shown become the lower
  // bound.
  EXPECT_TRUE(count_sentence(false, 0, "Ziel(e)", 50).starts_with("Mindestens 50 Ziel(e) — "));

  // An inexact count becomes null in the evidence, not the 0 passed in, while "shown" comes from
  // the single item.
  const ToolOutcome partial = list_outcome("Ziel(e)", kStoreCloud, false, 0, {Json::object()});
  EXPECT_EQ(partial.evidence, (Json{{"count", nullptr},
                                    {"count_exact", false},
                                    {"shown", 1},
                                    {"has_more", true},
                                    {"complete", false},
                                    {"store", "cloud"},
                                    {"items", {Json::object()}}}));
}

TEST(ReadFrame, APeriodNotGivenIsTheCurrentYearAndSaidSo) {
  // A blank text and a number both count as not given, so neither end of the period is taken from
  // them.
  const ReadPeriod none = read_period(Json{{"from", "  "}, {"to", 5}}, 2026);
  EXPECT_EQ(none.from, "2026-01-01");
  EXPECT_EQ(none.to, "2026-12-31");
  EXPECT_TRUE(none.range_defaulted);
  // One usable end is enough to clear range_defaulted, though the other end is still filled from
  // the year. The blanks around the date are trimmed.
  const ReadPeriod half = read_period(Json{{"from", " 2026-03-01 "}}, 2026);
  EXPECT_EQ(half.from, "2026-03-01");
  EXPECT_EQ(half.to, "2026-12-31");
  EXPECT_FALSE(half.range_defaulted);
  // Arguments that are not an object also fall back to the whole year.
  EXPECT_TRUE(read_period(Json::array(), 2026).range_defaulted);

  const ToolOutcome listed = period_list_outcome("Termin(e)", kStoreDevice, none, true, 0, {});
  EXPECT_EQ(listed.message,
            "0 Termin(e). Zeitraum 2026-01-01 bis 2026-12-31 — kein Zeitraum angegeben, daher das "
            "laufende Kalenderjahr. Falls ein anderer gemeint war, erneut mit Zeitraum fragen.");
  EXPECT_EQ(listed.evidence["range_defaulted"], true);
  // The half-given period is stated without the explanation, which depends on range_defaulted.
  EXPECT_EQ(period_list_outcome("Termin(e)", kStoreDevice, half, true, 1, {Json::object()}).message,
            "1 Termin(e). Zeitraum 2026-03-01 bis 2026-12-31.");
}

}  // namespace
}  // namespace mirevast::tools
