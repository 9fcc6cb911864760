/*
 * Covers finding and solving the single calculation in a message, reading one amount in German or
 * English notation, and writing an amount in German form. Messages that merely resemble a
 * calculation must give no answer, as must those with more than one.
 */
#include "domains/answer_checks/arithmetic.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

namespace mirevast::answer_checks {
namespace {

// The second value of an answer marks a percentage change: from 80 to 100 is 20 / 80, hence 25 and
// true. A start of 0 has no such change and gives nothing, as does a division by 0.
TEST(Arithmetic, SolvesTheOneCalculationOfAMessage) {
  struct Case {
    std::string text;
    std::optional<ArithmeticAnswer> answer;
  };
  const Case cases[] = {
      {"Was sind 19 % von 1.250?", ArithmeticAnswer{237.5, false}},
      {"19 prozent of 200", ArithmeticAnswer{38, false}},
      {"Was ist 1.200 - 200?", ArithmeticAnswer{1000, false}},
      {"Was ist 3 x 4?", ArithmeticAnswer{12, false}},
      {"Wie viel ist 7 mal 6", ArithmeticAnswer{42, false}},
      {"Berechne 100 : 4", ArithmeticAnswer{25, false}},
      {"Rechne 9 − 10", ArithmeticAnswer{-1, false}},
      {"12 / 4 =", ArithmeticAnswer{3, false}},
      {"Von 80 € auf 100, wie viel Prozent?", ArithmeticAnswer{25, true}},
      {"Was ist 12 geteilt durch 0?", std::nullopt},
      {"Was ist 3x4?", std::nullopt},  // no word boundary around the x
      {"von 0 auf 5", std::nullopt},
      {"Was ist 15.03.2025 + 30 Tage?", std::nullopt},  // the date is no number
      {"Was ist 2 + 2 und 3 + 3?", std::nullopt},       // two calculations
      {"Guten Morgen", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compute_message_arithmetic(c.text), c.answer) << c.text;
  }
}

// A time, a range, an invoice number or a date's year and a day offset is no calculation, even
// where the message carries a cue; and a real calculation without a cue is left to the model.
TEST(Arithmetic, LeavesTimesRangesAndNumbersWithSlashesAlone) {
  // Several texts carry a cue such as "Was ist", so the cue alone must not be enough. In "10 -12"
  // the uneven spacing speaks for a range.
  const std::string texts[] = {
      "Termin 10-12 Uhr, passt das?",
      "Was ist mit dem Termin 10-12 Uhr?",
      "Was ist um 14:30 los?",
      "Was ist mit 14:30.",
      "Was ist mit Rechnung 2024/17?",
      "Rechnung 2024/17 ist offen",
      "Wie viel kostet Artikel 10 -12?",
      "Ich habe 3 + 4 Kisten",                  // no cue
      "Was ist der 1. März 2024 minus 1 Tag?",  // a day offset, for the date check
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(compute_message_arithmetic(text), std::nullopt) << text;
  }
  // These counterparts keep the exclusions from going too far: with spaces on both sides 10 - 12
  // and 2024 / 16 are calculations, and 144:3 cannot be a time.
  EXPECT_EQ(compute_message_arithmetic("Was ist 10 - 12?"), (ArithmeticAnswer{-2, false}));
  EXPECT_EQ(compute_message_arithmetic("Was ist 2024 / 16?"), (ArithmeticAnswer{126.5, false}));
  EXPECT_EQ(compute_message_arithmetic("Was ist 144:3?"), (ArithmeticAnswer{48, false}));
}

TEST(Arithmetic, ReadsGermanAndEnglishNumbers) {
  struct Case {
    std::string token;
    std::optional<double> value;
  };
  // A single point followed by exactly three digits groups thousands, so "1.234" is 1234 while
  // "1.5" and "1.2345" are decimals. A leading minus is not part of the amount, so "-5" gives 5.
  const Case cases[] = {
      {"1.234,56", 1234.56},   {"1,5", 1.5},
      {"1.234", 1234},         {"1.5", 1.5},
      {"12.50", 12.5},         {"10.000.000", 1e7},
      {".500", 0.5},           {"-5", 5},
      {"200.", 200},           {"1.2345", 1.2345},
      {"1.2.3", std::nullopt}, {"1,234,567", std::nullopt},
      {"abc", std::nullopt},   {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_amount_token(c.token), c.value) << c.token;
  }
}

TEST(Arithmetic, WritesGermanAmounts) {
  struct Case {
    double value;
    std::string text;
  };
  // Whole amounts lose their decimals, others get two. The tie 0.125 rounds up to 0,13, and -0.004
  // rounds to 0 without a minus sign. Values too large for a signed 64-bit number stop at its
  // maximum, and NaN is written as 0.
  const Case cases[] = {
      {1234.5, "1.234,50"},
      {1234, "1.234"},
      {0.5, "0,50"},
      {0.125, "0,13"},
      {1000000, "1.000.000"},
      {-12.5, "-12,50"},
      {-0.004, "0"},
      {0.05, "0,05"},
      {std::numeric_limits<double>::quiet_NaN(), "0"},
      {1e300, "9.223.372.036.854.775.807"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_amount_de(c.value), c.text) << c.value;
  }
}

}  // namespace
}  // namespace mirevast::answer_checks
