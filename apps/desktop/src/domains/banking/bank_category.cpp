/*
 * Picks a category for a booking by searching its text for fixed words. The description is lowered
 * once, then the lists are walked from the top and the first word found ends the search, so an
 * earlier list beats a later one. The answer's name is a view of a string literal and therefore
 * outlives the description it was made from.
 */
#include "domains/banking/bank_category.hpp"

#include <array>
#include <span>
#include <string>

#include "base/unicode_case.hpp"

namespace mirevast::banking {

namespace {

struct KeywordList {
  std::string_view category;
  // ASCII letters in a keyword must be lower case, because the text it is sought in has been
  // lowered.
  std::span<const std::string_view> keywords;
};

constexpr std::string_view kMarketing[] = {"google ads", "facebook ads", "meta ads",
                                           "werbung",    "marketing",    "instagram ads"};
constexpr std::string_view kPersonal[] = {"gehalt", "lohn", "personalkosten"};
constexpr std::string_view kTaxes[] = {"finanzamt", "steuer", "ust-", "mwst", "umsatzsteuer"};
// "uber " ends in a space, so "Uber Trip" matches and "uberweisung" does not.
constexpr std::string_view kTransport[] = {"bahn", "tankstelle",  "uber ",
                                           "taxi", "db vertrieb", "flixbus"};
constexpr std::string_view kOffice[] = {"miete", "büro", "office", "wework"};
constexpr std::string_view kRefund[] = {"erstattung", "refund", "rückzahlung", "rueckzahlung"};
constexpr std::string_view kPayout[] = {"payout", "auszahlung"};
constexpr std::string_view kSoftware[] = {"adobe",        "microsoft", "google workspace",
                                          "saas",         "abo",       "lizenz",
                                          "subscription", "notion",    "figma"};
constexpr std::string_view kPurchase[] = {"amazon", "einkauf", "bestellung"};
constexpr std::string_view kRevenue[] = {"kundenzahlung", "verkauf"};

// The order is the tie-break: "Lohnsteuer" is wages before taxes.
constexpr std::array<KeywordList, 10> kLists = {{
    {"Marketing", kMarketing},
    {"Personal", kPersonal},
    {"Steuern", kTaxes},
    {"Transport", kTransport},
    {"Büro", kOffice},
    {"Refund", kRefund},
    {"Payout", kPayout},
    {"Software", kSoftware},
    {"Einkauf", kPurchase},
    {"Revenue", kRevenue},
}};

}  // namespace

CategorySuggestion suggest_bank_category(std::string_view description) {
  const std::string text = base::ascii_lower(description);
  for (const KeywordList& list : kLists) {
    for (const std::string_view keyword : list.keywords) {
      // "Erstattung Amazon" meets "erstattung" before the purchase list is reached, so it becomes
      // Refund with 65.
      if (text.find(keyword) != std::string::npos) {
        return {list.category, 65};
      }
    }
  }
  return {"Sonstiges", 20};
}

}  // namespace mirevast::banking
