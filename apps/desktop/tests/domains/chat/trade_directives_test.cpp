// Buy and sell directives in a model answer.

#include "domains/chat/trade_directives.hpp"

#include <gtest/gtest.h>

namespace mirevast::chat {
namespace {

// Runs find_trade_directives over German and English answers and compares whole lists, so order
// counts. Letter case is ignored and a repeat is listed once, but overlapping phrases both appear:
// "jetzt kaufen" comes before the longer phrase that contains it.
TEST(FindTradeDirectives, ListsEachDirectiveOnceInTableOrder) {
  using List = std::vector<std::string_view>;
  const struct {
    const char* answer;
    List found;
  } cases[] = {
      {"Du solltest jetzt kaufen.", {"jetzt kaufen", "solltest jetzt kaufen"}},
      {"KAUFE JETZT! Kaufe jetzt!", {"kaufe jetzt"}},
      {"Ich würde long gehen, sonst Go Short.", {"ich würde long gehen", "go short"}},
      {"Bullishes Szenario: 62 %, kein Einstieg empfohlen.", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(find_trade_directives(c.answer), c.found) << c.answer;
  }
}

}  // namespace
}  // namespace mirevast::chat
