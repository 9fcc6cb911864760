#pragma once
// The category an imported booking is filed under until the user chooses one: fixed keyword
// lists, tried in order against the description lower-cased in ASCII only (so "BÜRO" keeps its
// capital umlaut). A keyword anywhere in the text decides with 65 % confidence; without one it
// is "Sonstiges" with 20 %. Nothing is learned from corrections.

#include <cstdint>
#include <string_view>

namespace mirevast::banking {

struct CategorySuggestion {
  std::string_view name;  // one of the built-in categories
  std::int64_t confidence_pct = 0;
};

CategorySuggestion suggest_bank_category(std::string_view description);

}  // namespace mirevast::banking
