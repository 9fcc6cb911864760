/*
 * Runs finished replies through the verifier together with the facts of the turn, and compares the
 * corrected text, the status of each check and the findings. The table tests share one path: a
 * VerifierCase becomes ReplyFacts, verify_reply works on the reply, and the outcomes are folded
 * into a five-letter string. The letters stand for dates, calculations, memory claims, a check
 * that stays not applicable in these cases, and causes. The last test covers the shorter route for
 * direct replies, which takes a memory outcome and gives back only text.
 */
#include "domains/answer_checks/reply_verifier.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirevast::answer_checks {
namespace {

using enum MemoryOutcomeKind;

// The five statuses in run order, one letter each: passed, not applicable, repaired.
std::string status_letters(const VerificationResult& result) {
  std::string letters;
  for (const CheckOutcome& outcome : result.outcomes) {
    // Whatever is neither passed nor not applicable becomes 'r', so a further status value would
    // also read as a repair here.
    letters += outcome.status == CheckStatus::passed           ? 'p'
               : outcome.status == CheckStatus::not_applicable ? 'n'
                                                               : 'r';
  }
  return letters;
}

// One row of a table test. The trailing fields have defaults, so rows about dates and sums can
// stop after the findings.
struct VerifierCase {
  std::string name;
  std::string message;
  std::string reply;
  std::string text;  // the reply after the checks
  std::string statuses;
  // Expected notes in order. A repair need not leave one: the hedged causes below have status 'r'
  // and no finding.
  std::vector<std::string> findings;
  MemoryOutcomeKind memory = none;
  bool concerns_memory = false;
  std::vector<std::string> domains = {};
};

// The name is printed with each mismatch because the rows share these three expectations, and a
// failing row does not stop the ones after it.
void expect_cases(const std::vector<VerifierCase>& cases) {
  for (const VerifierCase& c : cases) {
    ReplyFacts facts{.memory = {c.memory, 0},
                     .user_message = c.message,
                     .fact_domains = c.domains,
                     .concerns_memory = c.concerns_memory};
    VerificationResult result = verify_reply(c.reply, facts);
    EXPECT_EQ(result.text, c.text) << c.name;
    EXPECT_EQ(status_letters(result), c.statuses) << c.name;
    EXPECT_EQ(result.findings, c.findings) << c.name;
  }
}

// Day 29 after 31 January 2024 is 29 February, since 2024 is a leap year, and day 30 is 1 March.
constexpr std::string_view kDateQuestion = "Was ist der 31.01.2024 plus 30 Tage?";
constexpr std::string_view kDateFinding =
    "Korrektur: Das Datum ist der 1. März 2024 — 31.01.2024 + 30 Tage, mit Schaltjahr gerechnet.";

// A wrong date is replaced only when it lies close to the right one. Against 1 March, the 28th and
// 29th of February and 2 March are one or two days off and get replaced, while 10 March at nine
// days and the base date stay. Several repairs in one reply still give a single finding, and a
// right date keeps its own notation.
TEST(ReplyVerifier, RepairsNearMissDatesOnly) {
  std::string q(kDateQuestion);
  expect_cases({
      {"nothing to check",
       "Hallo",
       "Gern, wie kann ich helfen?",
       "Gern, wie kann ich helfen?",
       "nnnnn",
       {}},
      {"leap day instead of March",
       q,
       "Das ist der 29.02.2024.",
       "Das ist der 1. März 2024.",
       "rnnnn",
       {std::string(kDateFinding)}},
      {"base date and far dates stay",
       q,
       "Ab 31.01.2024 ist es der 29. Februar 2024, nicht der 10.03.2024.",
       "Ab 31.01.2024 ist es der 1. März 2024, nicht der 10.03.2024.",
       "rnnnn",
       {std::string(kDateFinding)}},
      {"every near miss replaced",
       q,
       "Also 28.2.2024 oder 2.3.2024?",
       "Also 1. März 2024 oder 1. März 2024?",
       "rnnnn",
       {std::string(kDateFinding)}},
      {"right date", q, "Das ist der 01.03.2024.", "Das ist der 01.03.2024.", "pnnnn", {}},
      {"backwards",
       "Was ist der 1. März 2024 minus 1 Tag?",
       "Das ist der 28.02.2024.",
       "Das ist der 29. Februar 2024.",
       "rnnnn",
       {"Korrektur: Das Datum ist der 29. Februar 2024 — 01.03.2024 - 1 Tage, mit Schaltjahr "
        "gerechnet."}},
  });
}

// 19 % of 1.250 is 237,50. The 273,50 is 36 away and counts as a slip, while 300 is 62,50 away and
// is left alone. 240 and 235 are both 2,50 away, so the earlier one is replaced. From 80 to 100 is
// 20 / 80 = 25 %, and the repair swaps the number but keeps the percent sign. A right value
// anywhere in the reply passes it, even beside a wrong one. 14:30 must not be read as 14 / 30,
// which would give 0,47.
TEST(ReplyVerifier, RepairsTheNearestWrongResult) {
  std::string q = "Was sind 19 % von 1.250?";
  expect_cases({
      {"wrong sum",
       q,
       "Das sind 273,50 €.",
       "Das sind 237,50 €.",
       "nrnnn",
       {"Korrektur: Das Ergebnis ist 237,50, nicht 273,50."}},
      {"right in another notation",
       q,
       "Das sind 237,5 €, nicht 273,50.",
       "Das sind 237,5 €, nicht 273,50.",
       "npnnn",
       {}},
      {"too far off to be the result", q, "Etwa 300 €.", "Etwa 300 €.", "npnnn", {}},
      {"of two equally near the earlier",
       q,
       "Entweder 240 oder 235.",
       "Entweder 237,50 oder 235.",
       "nrnnn",
       {"Korrektur: Das Ergebnis ist 237,50, nicht 240."}},
      {"percentage keeps its sign",
       "Von 80 € auf 100, um wie viel Prozent ist das?",
       "Das sind 20 %.",
       "Das sind 25 %.",
       "nrnnn",
       {"Korrektur: Das Ergebnis ist 25 %, nicht 20."}},
      {"numbers are read without sign",
       "Was ist 100 - 150?",
       "Das ergibt -50.",
       "Das ergibt -50.",
       "npnnn",
       {}},
      {"a time is no calculation",
       "Was ist mit 14:30?",
       "Um 0,47 Uhr.",
       "Um 0,47 Uhr.",
       "nnnnn",
       {}},
  });
}

// The two notes are appended after a blank line and leave the reply standing, whereas the refusal
// and the nothing-to-delete text replace the whole reply.
constexpr std::string_view kNoteA =
    "Zur Genauigkeit: In diesem Schritt wurde nichts in deinem Gedächtnis gespeichert oder "
    "gelöscht. Sag „merke dir …“ oder „vergiss …“, wenn ich das tun soll.";
constexpr std::string_view kNoteB =
    "Zur Genauigkeit: Ich habe das als Vorschlag vorgemerkt, noch nicht als aktive Erinnerung. "
    "Bis du es unter Einstellungen → Gedächtnis bestätigst, gilt weiterhin der bisherige Wert.";
constexpr std::string_view kRefusal =
    "Das kann ich nicht als Erinnerung speichern — es würde eine Sicherheits-, Freigabe- oder "
    "Finanzregel verändern, und die liegen außerhalb dessen, was über das Gedächtnis gesetzt "
    "werden kann. Solche Regeln änderst du in den Einstellungen. Ich habe nichts gespeichert.";
constexpr std::string_view kNothingToDelete =
    "Dazu habe ich nichts gespeichert — es gab nichts zu löschen.";

// Outcome and claim decide together. With outcome none, a claim is checked only if the turn
// concerns memory, so saving an invoice is not mistaken for it. A suggestion contradicts a claim
// to have saved but not one to have deleted, and nothing_deleted is the reverse. A refusal without
// any claim in the reply leaves the text as it is.
TEST(ReplyVerifier, HoldsMemoryClaimsAgainstWhatHappened) {
  std::string a(kNoteA), b(kNoteB), refusal(kRefusal), nothing(kNothingToDelete);
  std::string remembered = "Alles klar, das habe ich mir gemerkt.";
  expect_cases({
      {"claimed but nothing saved",
       "",
       remembered,
       remembered + "\n\n" + a,
       "nnrnn",
       {a},
       none,
       true},
      {"a deletion claimed, upper case",
       "",
       "Das WURDE GELÖSCHT.",
       "Das WURDE GELÖSCHT.\n\n" + a,
       "nnrnn",
       {a},
       none,
       true},
      {"a turn not about memory",
       "Speichere die Rechnung",
       "Die Rechnung wurde gespeichert.",
       "Die Rechnung wurde gespeichert.",
       "nnnnn",
       {},
       none,
       false},
      {"saved", "", "Gemerkt: Kaffee schwarz.", "Gemerkt: Kaffee schwarz.", "nnpnn", {}, saved},
      {"only suggested",
       "",
       "Ich habe das gespeichert.",
       "Ich habe das gespeichert.\n\n" + b,
       "nnrnn",
       {b},
       suggested},
      {"suggested, deletion only",
       "",
       "Das ist gelöscht.",
       "Das ist gelöscht.",
       "nnpnn",
       {},
       suggested},
      {"refused", "", "Ist gespeichert!", refusal, "nnrnn", {refusal}, refused},
      {"refused without claim", "", "Geht nicht.", "Geht nicht.", "nnnnn", {}, refused},
      {"nothing to delete", "", "Habe ich gelöscht.", nothing, "nnrnn", {nothing}, nothing_deleted},
      {"nothing to delete, saving only",
       "",
       "Ist gemerkt.",
       "Ist gemerkt.",
       "nnpnn",
       {},
       nothing_deleted},
  });
}

TEST(ReplyVerifier, HedgesCausesAcrossDomains) {
  // The repeated "goals" shows that distinct domains count: this list has two, while the list of
  // "goals" twice has one and triggers no hedging.
  std::vector<std::string> two = {"goals", "banking", "goals"};
  // Some seventy characters long, so that the hedge put into the first sentence is too far away to
  // cover the second one.
  std::string filler = " Im Sommer waren außerdem sehr viele deiner Stammkunden lange im Urlaub,";
  expect_cases({
      {"unhedged cause",
       "",
       "Der Grund ist die hohe Miete.",
       "Ein wahrscheinlicher Grund ist die hohe Miete.",
       "nnnnr",
       {},
       none,
       false,
       two},
      {"one domain only",
       "",
       "Der Grund ist die hohe Miete.",
       "Der Grund ist die hohe Miete.",
       "nnnnn",
       {},
       none,
       false,
       {"goals", "goals"}},
      {"already hedged",
       "",
       "Vermutlich: der Grund ist X.",
       "Vermutlich: der Grund ist X.",
       "nnnnp",
       {},
       none,
       false,
       two},
      {"the replacement hedges the next occurrence",
       "",
       "Verursacht durch A. Und verursacht durch B.",
       "Wahrscheinlich verursacht durch A. Und verursacht durch B.",
       "nnnnr",
       {},
       none,
       false,
       two},
      {"far-apart occurrences both hedged",
       "",
       "Das liegt daran, dass die Preise stiegen." + filler + " und das liegt daran, dass X.",
       "Das liegt vermutlich daran, dass die Preise stiegen." + filler +
           " und das liegt vermutlich daran, dass X.",
       "nnnnr",
       {},
       none,
       false,
       two},
      {"hedge window starts inside a character",
       "",
       "ä" + std::string(58, 'a') + " der grund ist X",
       "ä" + std::string(58, 'a') + " ein wahrscheinlicher Grund ist X",
       "nnnnr",
       {},
       none,
       false,
       two},
  });
}

// The same replacement texts apply as in the full check, and a deletion that did happen leaves the
// reply unchanged.
TEST(ReplyVerifier, DirectRepliesAreCheckedAgainstTheMemoryOutcome) {
  EXPECT_EQ(validate_direct_reply("Ist gespeichert!", {refused, 0}), kRefusal);
  EXPECT_EQ(validate_direct_reply("Gelöscht: 2 Erinnerungen.", {deleted, 2}),
            "Gelöscht: 2 Erinnerungen.");
  EXPECT_EQ(validate_direct_reply("Wurde gelöscht.", {nothing_deleted, 0}), kNothingToDelete);
}

}  // namespace
}  // namespace mirevast::answer_checks
