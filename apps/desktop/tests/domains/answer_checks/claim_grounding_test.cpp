/*
 * Checks how a message that ascribes a statement to the assistant is tested against the
 * conversation. The claim is cut out of the message, looked up in the history by its numbers or
 * words, and judged found, not found or unclear; the verdict then becomes a note for the model.
 * The number reader and the excerpt, which the lookup's results rest on, are also tested alone.
 */
#include "domains/answer_checks/claim_grounding.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "domains/answer_checks/claim_excerpt.hpp"
#include "domains/answer_checks/claim_note.hpp"
#include "domains/answer_checks/number_mentions.hpp"

namespace mirevast::answer_checks {
namespace {

TEST(ClaimGrounding, TakesTheClaimAfterTheAttributionThatEndsLast) {
  struct Case {
    std::string message;
    std::optional<std::string> claim;
  };
  // In the third row "laut dir" ends later than "gesagt", so the claim starts after it. What is
  // left of a claim must hold more than separators, or there is none; a closing question mark
  // stays.
  const Case cases[] = {
      {"Du hast vorhin gesagt, der Umsatz im März war 12.500 €?",
       "der Umsatz im März war 12.500 €?"},
      {"DU HAST MIR GESAGT, dass es klappt", "dass es klappt"},
      {"Du hast gesagt, laut dir kostet das 50 Euro", "kostet das 50 Euro"},
      {"Du hast gesagt", std::nullopt},
      {"Du hast gesagt: , ,  ", std::nullopt},
      {"Du hast gesagt …", std::nullopt},
      {"Wie war der Umsatz?", std::nullopt},
  };
  for (const Case& c : cases) {
    // The history is empty on purpose: cutting out the claim must not depend on it.
    auto grounding = ground_attributed_claim(c.message, {});
    EXPECT_EQ(grounding ? std::optional(grounding->claim) : std::nullopt, c.claim) << c.message;
  }
}

// The detail means something different for each label and stays empty for "unclear".
struct VerdictCase {
  std::string name;
  std::string message;
  std::vector<HistoryMessage> earlier;  // before the message itself
  std::string label;
  std::string detail;  // the excerpt of "found", the count of "not_found"
};

// The two get_if calls cover the verdicts that carry data; what remains has no detail to show.
std::string detail_of(const ClaimVerdict& verdict) {
  if (auto* found = std::get_if<ClaimFound>(&verdict)) {
    return found->excerpt;
  }
  if (auto* not_found = std::get_if<ClaimNotFound>(&verdict)) {
    return std::to_string(not_found->assistant_messages);
  }
  return "";
}

TEST(ClaimGrounding, LooksTheClaimUpInTheWholeHistory) {
  const std::string umsatz = "Du hast gesagt, der Umsatz war 12.500 €";
  // A number counts as said only if the context fits: negated, or beside costs instead of profit,
  // it is unclear. When the user brought it up first and the assistant only negated it, it is not
  // found. The count covers assistant messages alone. For words, two of three in one message are
  // enough, one is not, and words spread over two messages are not added up. A claim with too few
  // words stays unclear even if repeated exactly.
  const VerdictCase cases[] = {
      {"number said",
       umsatz,
       {{"user", "Wie lief der März?"}, {"assistant", "Dein Umsatz lag im März bei 12.500 €."}},
       "found",
       "Dein Umsatz lag im März bei 12.500 €."},
      {"number said negated",
       umsatz,
       {{"assistant", "Der Umsatz lag nicht bei 12.500 €."}},
       "unclear",
       ""},
      {"number first from the user",
       umsatz,
       {{"user", "Mein Umsatz war 12500 €."}, {"assistant", "Der Umsatz lag nicht bei 12.500 €."}},
       "not_found",
       "1"},
      {"another figure",
       "Du hast gesagt, der Gewinn war 5000",
       {{"assistant", "Die Kosten lagen bei 5000 €."}},
       "unclear",
       ""},
      {"point as decimal point",
       "Du hast gesagt, es waren 1.500 Stück, also 2.5 Paletten",
       {{"assistant", "Es waren 1500 Stück."}},
       "unclear",
       ""},
      {"empty history", umsatz, {}, "not_found", "0"},
      {"words said",
       "Du hast gesagt, das Projekt läuft gut",
       {{"assistant", "Ja.\nDas Projekt läuft wirklich gut."}},
       "found",
       "Ja. Das Projekt läuft wirklich gut."},
      {"words not said",
       "Du hast gesagt, das Projekt läuft gut",
       {{"assistant", "Das Projekt ist toll."}, {"assistant", "Es läuft."}},
       "not_found",
       "2"},
      {"words said negated",
       "Du hast gesagt, das Projekt läuft gut",
       {{"assistant", "Das Projekt läuft nicht gut."}},
       "not_found",
       "1"},
      {"two of three words",
       "Du hast gesagt: Kunde, Angebot, Rabatt",
       {{"assistant", "Der Kunde erhält ein Angebot."}},
       "found",
       "Der Kunde erhält ein Angebot."},
      {"one of three words",
       "Du hast gesagt: Kunde, Angebot, Rabatt",
       {{"assistant", "Der Kunde ist da."}},
       "not_found",
       "1"},
      {"words inside longer words",
       "Du hast gesagt, Umsatz sinkt deutlich",
       {{"assistant", "Die Umsatzsteuer sinkt."}},
       "found",
       "Die Umsatzsteuer sinkt."},
      {"too few words",
       "Du hast gesagt, der Plan war gut",
       {{"assistant", "Der Plan war gut."}},
       "unclear",
       ""},
  };
  for (const VerdictCase& c : cases) {
    std::vector<HistoryMessage> history = c.earlier;
    // The message itself closes the history, so the lookup must not take it for evidence. That is
    // why the row with an empty history still expects "not_found" with a count of 0.
    history.push_back({"user", c.message});
    auto grounding = ground_attributed_claim(c.message, history);
    ASSERT_TRUE(grounding) << c.name;
    EXPECT_EQ(claim_verdict_label(grounding->verdict), c.label) << c.name;
    EXPECT_EQ(detail_of(grounding->verdict), c.detail) << c.name;
  }
}

TEST(ClaimGrounding, ReadsNumbersInEitherNotation) {
  struct Case {
    std::string token;
    std::string normalized;
    std::optional<char> decimal;
    bool single;
  };
  // "12.500" is read as thousands, but its one separator is flagged, since in other notation it
  // could be a decimal point. "1,000,000" holds no point, yet its repeated commas can only group,
  // which makes the point the decimal separator. Leading zeros and trailing decimal zeros are
  // dropped.
  const Case cases[] = {
      {"12.500", "12500", std::nullopt, true},
      {"12,5", "12.5", ',', true},
      {"3.00", "3", '.', true},
      {"1.234,50", "1234.5", ',', false},
      {"1,000,000", "1000000", '.', false},
      {"007", "7", std::nullopt, false},
      {"0,50", "0.5", ',', true},
  };
  for (const Case& c : cases) {
    auto mention = parse_number_token(c.token);
    ASSERT_TRUE(mention) << c.token;
    EXPECT_EQ(mention->normalized, c.normalized) << c.token;
    EXPECT_EQ(mention->decimal_separator, c.decimal) << c.token;
    EXPECT_EQ(mention->single_separator, c.single) << c.token;
  }
  std::vector<std::string> raw;
  // A separator belongs to a number only between digits, so the full stops after 1 and 3.000 and
  // the comma before 5 are left out.
  for (const NumberMention& mention : extract_number_mentions("Am 1. ,5 dann 2,5 und 3.000.")) {
    raw.push_back(mention.raw);
  }
  EXPECT_EQ(raw, (std::vector<std::string>{"1", "5", "2,5", "3.000"}));
}

TEST(ClaimGrounding, ExcerptsAroundTheMatch) {
  // The padding is longer than the excerpt on both sides, so both cuts show: 61 characters before
  // the match and 120 from its start, here 6 + 114. The search term is normalized, so "12500" has
  // to find "12.500" and "1.5" has to find "1,5".
  const std::string before(80, 'a');
  const std::string after(150, 'b');
  EXPECT_EQ(excerpt_around(before + "12.500" + after, "12500"),
            std::string(61, 'a') + "12.500" + std::string(114, 'b'));
  EXPECT_EQ(excerpt_around(" Erst\nzwei 1,5 drei ", "1.5"), "Erst zwei 1,5 drei");
  EXPECT_EQ(excerpt_around(std::string(70, 'x') + "Ümsatz", "ümsatz"),
            std::string(61, 'x') + "Ümsatz");
}

// The full wording is fixed, because each verdict gives the model a different instruction: ask
// back, reject the claim or stand by it. The first case also shows that blanks around the claim
// are trimmed.
TEST(ClaimGrounding, WritesTheNoteForTheModel) {
  EXPECT_EQ(annotate_attributed_claim({" der Plan ", ClaimUnclear{}}),
            "GEPRÜFTE ZUSCHREIBUNG: Der Nutzer schreibt dir zu: \"der Plan\".\nDas ließ sich im "
            "Verlauf nicht eindeutig zuordnen. Sag ehrlich, dass du es nicht sicher zuordnen "
            "kannst, und frag nach, was genau gemeint war. Weder bestätigen noch bestreiten.");
  EXPECT_EQ(annotate_attributed_claim({"X", ClaimNotFound{3}}),
            "GEPRÜFTE ZUSCHREIBUNG: Der Nutzer schreibt dir zu: \"X\".\nDer vollständige "
            "Gesprächsverlauf wurde geprüft (3 deiner Nachrichten). Du hast das NICHT gesagt.\n"
            "Weise die Annahme ruhig und ohne Vorwurf zurück. Entschuldige dich NICHT für eine "
            "Aussage, die du nicht gemacht hast, und übernimm sie nicht als Tatsache. Biete an, "
            "gemeinsam nachzusehen, worauf sich der Nutzer bezieht.");
  EXPECT_EQ(annotate_attributed_claim({"X", ClaimFound{"Y"}}),
            "GEPRÜFTE ZUSCHREIBUNG: Der Nutzer schreibt dir zu: \"X\".\nDas ist KORREKT. Der "
            "vollständige Gesprächsverlauf wurde durchsucht, und du hast das tatsächlich gesagt. "
            "Dein Originalwortlaut: \"Y\"\nWICHTIG: Dir wird oben nur ein Ausschnitt der letzten "
            "Turns gezeigt, nicht das ganze Gespräch. Dass die Aussage dort fehlt, heißt NICHT, "
            "dass du sie nicht gemacht hast — sie liegt weiter zurück.\nSage NICHT \"das habe ich "
            "nie gesagt\" und NICHT \"das stimmt nicht\". Steh zu der Aussage und geh inhaltlich "
            "auf die Frage ein.");
}

}  // namespace
}  // namespace mirevast::answer_checks
