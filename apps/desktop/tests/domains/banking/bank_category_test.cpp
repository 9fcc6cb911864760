// The suggested category of a booking text: a keyword anywhere decides, the lists' order breaks
// ties, and only ASCII letters are lower-cased.

#include <gtest/gtest.h>

#include <string>

#include "domains/banking/bank_category.hpp"

namespace mirevast::banking {
namespace {

TEST(BankCategory, AKeywordAnywhereDecidesInTheListsOrder) {
  const struct {
    const char* description;
    const char* category;
  } cases[] = {
      {"Adobe Abo", "Software"},
      {"KUNDENZAHLUNG Müller", "Revenue"},
      {"Lohnsteuer März", "Personal"},    // wages come before taxes
      {"Erstattung Büro-Miete", "Büro"},  // office comes before refunds
      {"Huberta GmbH", "Sonstiges"},      // "uber " needs its blank
      {"UBER BV Fahrt", "Transport"},
      {"Amazon Marketplace", "Einkauf"},
      {"Google Ads Kampagne", "Marketing"},
      {"Finanzamt USt-VA", "Steuern"},
      {"Stripe Payout", "Payout"},
      {"Rueckzahlung Kaution", "Refund"},
      {"BÜRO Bedarf", "Sonstiges"},  // the capital umlaut stays capital
      {"Kaffee", "Sonstiges"},
      {"", "Sonstiges"},
  };
  for (const auto& c : cases) {
    const CategorySuggestion suggestion = suggest_bank_category(c.description);
    EXPECT_EQ(suggestion.name, c.category) << c.description;
    EXPECT_EQ(suggestion.confidence_pct, std::string(c.category) == "Sonstiges" ? 20 : 65)
        << c.description;
  }
}

}  // namespace
}  // namespace mirevast::banking
