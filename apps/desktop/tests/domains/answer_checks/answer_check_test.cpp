/*
 * Runs the complete check of a model's answer, from question and reply to the text that is stored
 * and the correction tokens that are streamed. The tables cover replies that must be corrected or
 * annotated and replies that must stay untouched. The diagnostics test reads, through a command,
 * the record that the latest check left behind, so there the order of checks and reads matters.
 */
#include "domains/answer_checks/answer_check.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/command_harness.hpp"

namespace mirevast::answer_checks {
namespace {

// A case states both results, since a correction can change a figure inside the text while the
// token spells the correction out. Rows without a last value have nothing to do with memory.
struct CheckCase {
  std::string question;
  std::string reply;
  std::string text;  // as stored
  std::vector<std::string> tokens;
  bool concerns_memory = false;
};

// Memory, fact domains and complexity stay the same for every case, so differences in the result
// come from the question, the reply and the memory flag. The expected fields of the case are not
// read here.
CheckedAnswer check(const CheckCase& c) {
  return check_model_answer(c.reply, {.question = c.question,
                                      .memory = {},
                                      .fact_domains = {},
                                      .concerns_memory = c.concerns_memory,
                                      .complexity = "standard_reasoning"});
}

// The question names revenue and fixed costs only. The reply's 7.000 is 10.000 - 3.000, and the
// note below names the two inputs that are missing for the usual definition.
const std::string kFcfQuestion =
    "Umsatz 10.000 €, Fixkosten 3.000 €, wie hoch ist mein freier Cashflow?";
const std::string kFcfNote =
    "\n\nHinweis: \"freier Cashflow\" ist hier nicht eindeutig bestimmt — variable Kosten und "
    "Investitionen wurden nicht genannt. Die Rechnung oben entspricht der Lesart \"Einnahmen "
    "minus die genannten Kostenpositionen\". Nach der üblichen Definition wäre es Einnahmen minus "
    "ALLE betrieblichen Kosten (fix und variabel) minus Investitionen — dafür fehlen mir die "
    "Angaben.";

// The expected values can be worked out by hand: February 2024 has 29 days, so 30 days after 31
// January is 1 March, and 19 % of 1.250 is 237,50, of which 273,50 is a digit swap.
TEST(AnswerCheck, CorrectsWhatTheModelGotWrongAndStreamsTheCorrections) {
  // A wrong date or figure is replaced in the text and explained in the token, whereas a note is
  // appended to the text exactly as it is streamed. A right date gets no token even when written
  // differently from the correction, and "Je nachdem" already counts as addressing the ambiguity.
  const CheckCase cases[] = {
      {"Was ist der 31.01.2024 plus 30 Tage?",
       "Das ist der 29.02.2024.",
       "Das ist der 1. März 2024.",
       {"\n\nKorrektur: Das Datum ist der 1. März 2024 — 31.01.2024 + 30 Tage, mit Schaltjahr "
        "gerechnet."}},
      {"Was ist der 31.01.2024 plus 30 Tage?",
       "Das ist der 01.03.2024.",
       "Das ist der 01.03.2024.",
       {}},
      {"Was sind 19 % von 1.250?",
       "Das sind 273,50 €.",
       "Das sind 237,50 €.",
       {"\n\nKorrektur: Das Ergebnis ist 237,50, nicht 273,50."}},
      // A broken byte in the model's stream does not stop the checks.
      {"Was sind 19 % von 1.250?",
       "Das sind \xFF 273,50 €.",
       "Das sind \xFF 237,50 €.",
       {"\n\nKorrektur: Das Ergebnis ist 237,50, nicht 273,50."}},
      {kFcfQuestion, "Das sind 7.000 €.", "Das sind 7.000 €." + kFcfNote, {kFcfNote}},
      {kFcfQuestion,
       "Je nachdem, was du zählst: 7.000 €.",
       "Je nachdem, was du zählst: 7.000 €.",
       {}},
      {"Hallo",
       "Ich habe mir das gemerkt.",
       "Ich habe mir das gemerkt.\n\nZur Genauigkeit: In diesem Schritt wurde nichts in deinem "
       "Gedächtnis gespeichert oder gelöscht. Sag „merke dir …“ oder „vergiss …“, wenn ich das tun "
       "soll.",
       {"\n\nZur Genauigkeit: In diesem Schritt wurde nichts in deinem Gedächtnis gespeichert oder "
        "gelöscht. Sag „merke dir …“ oder „vergiss …“, wenn ich das tun soll."},
       true},
  };
  for (const CheckCase& c : cases) {
    CheckedAnswer checked = check(c);
    EXPECT_EQ(checked.text, c.text) << c.question << " / " << c.reply;
    EXPECT_EQ(checked.tokens, c.tokens) << c.question << " / " << c.reply;
  }
}

// Times, ranges and invoice numbers once passed for sums, and the near-miss repair then
// "corrected" the reply to the bogus result; an invoice saved is no memory saved.
TEST(AnswerCheck, LeavesRepliesAloneThatOnlyLookLikeSumsOrMemoryClaims) {
  // Taken as sums, these come close to figures in the replies: 2024/17 is about 119,06 beside 119
  // €, and 14:30 is about 0,47 beside 0,5. The text must equal the reply and no token may appear.
  const CheckCase cases[] = {
      {"Termin 10-12 Uhr, passt das?",
       "Ja, 10-12 Uhr passt, das sind 2 Stunden.",
       "Ja, 10-12 Uhr passt, das sind 2 Stunden.",
       {}},
      {"Was ist um 14:30?",
       "Um 14:30 hast du einen Termin von 0,5 Stunden.",
       "Um 14:30 hast du einen Termin von 0,5 Stunden.",
       {}},
      {"Was ist mit Rechnung 2024/17?",
       "Rechnung 2024/17 über 119 € ist offen.",
       "Rechnung 2024/17 über 119 € ist offen.",
       {}},
      {"Leg die Rechnung als PDF ab",
       "Die Rechnung wurde gespeichert.",
       "Die Rechnung wurde gespeichert.",
       {}},
  };
  for (const CheckCase& c : cases) {
    CheckedAnswer checked = check(c);
    EXPECT_EQ(checked.text, c.text) << c.question;
    EXPECT_EQ(checked.tokens, c.tokens) << c.question;
  }
}

TEST(AnswerCheck, DiagnosticsAnswerTheLastAmbiguityCheck) {
  // The checks are called directly and not through the harness, so the command can only answer
  // from a record that both share.
  testing::CommandHarness harness;
  // A note was appended here, so enforcement is reported and the raw reply is not. The next reply
  // says itself that it depends, which turns both values round.
  check({kFcfQuestion, "Das sind 7.000 €.", "", {}});
  EXPECT_EQ(harness.text("get_ambiguity_diagnostics"),
            R"({"state":"needs_missing_input","rule":"fcf_partial_costs","contextInjected":true,)"
            R"("rawReplySurfaced":false,"enforcementApplied":true})");
  check(
      {"Haben wir nächsten Freitag Zeit?", "Ja, es kommt darauf an, welcher gemeint ist.", "", {}});
  EXPECT_EQ(harness.text("get_ambiguity_diagnostics"),
            R"({"state":"multiple_valid_interpretations",)"
            R"("rule":"next_weekday_this_or_following_week","contextInjected":true,)"
            R"("rawReplySurfaced":true,"enforcementApplied":false})");
  check({"Wie spät ist es?", "Zehn Uhr.", "", {}});  // a clear question resets the record
  EXPECT_EQ(harness.text("get_ambiguity_diagnostics"),
            R"({"state":"clear","rule":"","contextInjected":false,"rawReplySurfaced":false,)"
            R"("enforcementApplied":false})");
}

}  // namespace
}  // namespace mirevast::answer_checks
