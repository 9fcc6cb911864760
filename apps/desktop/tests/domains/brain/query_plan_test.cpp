// The hub plan of a question: keyword hits counted once each, ties in hub order, matches
// inside longer words, the overview phrases' fixed plan, and nothing for a text without keywords.

#include "domains/brain/query_plan.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirevast::brain {
namespace {

using Plan = std::vector<std::string>;

TEST(BrainQueryPlan, HubsByHitsThenHubOrder) {
  const std::vector<std::pair<std::string, Plan>> cases = {
      {"Wann ist mein nächster Termin beim Zahnarzt?", {"calendar"}},
      {"rechnung und konto", {"invoices", "banking"}},
      {"Rechnungen und Konto", {"invoices", "banking"}},
      {"kontostand, bank und rechnungen", {"banking", "invoices"}},
      {"shop bank", {"commerce", "banking"}},
      {"Mein Abonnement", {"commerce"}},
      {"Die Mappe", {"apps"}},
      {"WER IST das?", {"people"}},
      {"ÜBERWEISUNG prüfen", {"banking"}},
      {"", {}},
      {"Guten Morgen", {}},
  };
  for (const auto& [text, plan] : cases) {
    EXPECT_EQ(plan_brain_hubs(text), plan) << text;
  }
}

TEST(BrainQueryPlan, OverviewPhraseGivesTheFixedPlan) {
  const Plan overview = {"commerce", "invoices", "banking", "payouts", "goals"};
  EXPECT_EQ(plan_brain_hubs("Wie läuft mein Geschäft mit Aktien?"), overview);
  EXPECT_EQ(plan_brain_hubs("Termin morgen: wie steht es um mein Unternehmen?"), overview);
  EXPECT_EQ(plan_brain_hubs("Die GESCHÄFTSLAGE bitte"), overview);
}

}  // namespace
}  // namespace mirevast::brain
