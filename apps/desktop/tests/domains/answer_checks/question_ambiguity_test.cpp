/*
 * Pins two layers of the ambiguity check: the classifier, which names at most one rule for a
 * question, and the two counters for number groups and percentages. The cases go straight in as
 * strings with no fixture or shared state. Many come in pairs that differ in one word or number,
 * so a failure points at the condition that moved.
 */
#include "domains/answer_checks/question_ambiguity.hpp"

#include <gtest/gtest.h>

#include <string>

namespace mirevast::answer_checks {
namespace {

// An empty rule means the question is clear enough to answer. Naming total costs or an investment,
// or adding "Vereinfacht", lifts the cash flow rule, and mean_or_median fires with four values but
// not with 120, 80 and 400.
TEST(QuestionAmbiguity, ClassifiesByRuleInOrder) {
  struct Case {
    std::string question;
    std::string rule;  // empty: clear
  };
  const std::string fcf = "Umsatz 10.000 €, Fixkosten 3.000 €, wie hoch ist mein freier Cashflow?";
  const Case cases[] = {
      {fcf, "fcf_partial_costs"},
      {fcf + " Vereinfacht bitte.", ""},
      {"Umsatz 10.000 €, Gesamtkosten 3.000 €, freier Cashflow?", ""},
      {"Umsatz 10.000 €, Fixkosten 3.000 €, Investitionen 1.000 €, freier Cashflow?", ""},
      {"Mein freier Cashflow bei 10.000 € Umsatz und Fixkosten?", ""},  // one number group
      {"Umsatz 50.000, Miete 12.000: wie hoch ist der operative Cashflow?",
       "operating_cashflow_partial"},
      {"Umsatz 50.000, Miete 12.000, welche Marge habe ich?", "margin_partial_costs"},
      {"Einnahmen 8.000 und Personalkosten 5.000, was ist der Gewinn?", "profit_partial_costs"},
      {"Umsatz 8.000, Überschuss 2.000, welche Rendite?", "return_without_base"},
      {"Einstieg bei 50, Kursziel 60, wie ist das CRV?", "risk_reward_missing_stop"},
      {"Auszahlung von 1.000 €, Gebühr 30 €, was kommt an?", "payout_partial_deductions"},
      {"Auszahlung von 1.000 € im August, Gebühr 30 €, was kommt an?", ""},  // "ust" in august
      {"Umsatz 1.190 € brutto bei 19 %, wie hoch ist der Umsatz?", "gross_or_net_basis"},
      {"Die Quote stieg von 20 % auf 25 %, um wie viel ist sie gestiegen?",
       "percent_vs_percentage_point"},
      {"Die Quote stieg von 20 % auf 25 %, um wie viel Prozentpunkte?", ""},
      {"Die Quote stieg von 20 % auf 25 %, um wie viel relativ?", ""},
      {"Haben wir nächsten Freitag Zeit?", "next_weekday_this_or_following_week"},
      {"Haben wir am nächsten Freitag Zeit?", ""},
      {"Was ist der durchschnittliche, typische Auftragswert bei 120, 80, 95 und 400 €?",
       "mean_or_median"},
      {"Was ist der durchschnittliche, typische Auftragswert bei 120, 80 und 400 €?", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(classify_question_ambiguity(c.question).rule, c.rule) << c.question;
  }
}

TEST(QuestionAmbiguity, CountsNumberGroupsAndPercentMentions) {
  // Separators inside a number do not split it, so "10.000,50" is one group, while separators
  // without a digit make none.
  EXPECT_EQ(count_number_groups("10.000,50"), 1u);
  EXPECT_EQ(count_number_groups("3 und 4"), 2u);
  EXPECT_EQ(count_number_groups(". , ."), 0u);
  EXPECT_EQ(count_percent_mentions("20% und 20 % und 5 prozent"), 3u);
  // The digit in "1äö%" is three characters but five UTF-8 bytes before the sign, so a distance
  // measured in bytes would come out too long.
  EXPECT_EQ(count_percent_mentions("% am anfang, 2 ab % und 1äö%"), 1u);  // "1äö" is three chars
}

}  // namespace
}  // namespace mirevast::answer_checks
