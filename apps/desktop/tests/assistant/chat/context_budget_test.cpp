#include "assistant/chat/context/context_budget.hpp"

#include <gtest/gtest.h>

namespace mirevast::chat {
namespace {

TEST(ContextBudget, ClassifiesByTopicsReasoningActionsAndShortMessages) {
  using enum TurnComplexity;
  const struct {
    const char* message;
    TurnComplexity complexity;
  } cases[] = {
      {"Hallo!", light_language},
      {"  Danke dir.  ", light_language},
      {"Guten Morgen", light_language},  // one topic group (calendar) changes nothing
      {"Hallo?", standard_reasoning},
      {"Hallo, wie geht es dir", standard_reasoning},
      {"", standard_reasoning},
      {"   ", standard_reasoning},
      {"Warum sind Umsatz und Kontostand gesunken?", cross_domain_analysis},
      {"Hallo Mirevast, kannst du bitte meine Rechnungen von März zeigen?", standard_reasoning},
      {"Warum sinkt mein Umsatz?", deep_reasoning},
      {"ÖFFNE Excel", tool_execution},
      {"open the file", tool_execution},
      {"reopen", standard_reasoning},
      {"Das ist offensichtlich ein Termin", cross_domain_analysis},  // substrings inside words
  };
  for (const auto& c : cases) {
    EXPECT_EQ(turn_complexity_name(classify_turn_complexity(c.message).complexity),
              turn_complexity_name(c.complexity))
        << c.message;
  }
}

TEST(ContextBudget, EachClassCarriesItsLimits) {
  EXPECT_EQ(classify_turn_complexity("Hallo!"),
            (ContextBudget{TurnComplexity::light_language, 0, 0, 0, 0, 2}));
  EXPECT_EQ(classify_turn_complexity("Wie ist das Wetter"),
            (ContextBudget{TurnComplexity::standard_reasoning, 3, 12, 3, 5, 8}));
  EXPECT_EQ(classify_turn_complexity("Erkläre mir das"),
            (ContextBudget{TurnComplexity::deep_reasoning, 4, 18, 5, 8, 12}));
  EXPECT_EQ(classify_turn_complexity("Starte den Rechner"),
            (ContextBudget{TurnComplexity::tool_execution, 1, 4, 1, 4, 4}));
  EXPECT_EQ(classify_turn_complexity("Shop und Bank"),
            (ContextBudget{TurnComplexity::cross_domain_analysis, 5, 24, 6, 10, 12}));
}

}  // namespace
}  // namespace mirevast::chat
