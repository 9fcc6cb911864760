// Questions as search terms: which words count, in which order, and the MATCH text they make.

#include "domains/documents/query_terms.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirevast::documents {
namespace {

using TermList = std::vector<std::string>;

TEST(QueryTerms, KeepsDistinctLowerCaseWordsAndDigitsWithoutQuestionWords) {
  const struct {
    std::string_view question;
    TermList terms;
  } cases[] = {
      {"Was steht im Vertrag?", {"steht", "im", "vertrag"}},
      {"Zeig mir bitte die Rechnung", {"die", "rechnung"}},
      {"a b c", {}},
      {"7", {"7"}},
      {"Rechnung RECHNUNG rechnung", {"rechnung"}},
      {"Rechnung 2023-17", {"rechnung", "2023", "17"}},
      // Only the spelling without umlaut is a stop word; umlauts count as one character.
      {"Könntest du Müller fragen? koenntest", {"könntest", "müller", "fragen"}},
      {"?!… --", {}},
      {"", {}},
      // A digit keeps a piece from the stop words and the length rule.
      {"wo2 x ß 1", {"wo2", "1"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(split_query_terms(c.question), c.terms) << c.question;
  }
}

TEST(QueryTerms, StopsAtSixteenDistinctTerms) {
  std::string question = "eins eins ";
  for (int i = 2; i <= 20; ++i) {
    question += "wort" + std::to_string(i) + " ";
  }
  const TermList terms = split_query_terms(question);
  ASSERT_EQ(terms.size(), kMostQueryTerms);
  EXPECT_EQ(terms.front(), "eins");
  EXPECT_EQ(terms.back(), "wort16");
}

TEST(QueryTerms, QuotesEachTermAsAPhraseWithoutItsQuotes) {
  EXPECT_EQ(match_terms({"rechnung", "2023"}), R"("rechnung" "2023")");
  EXPECT_EQ(match_terms({R"(a"b")", "OR"}), R"("ab" "OR")");
  EXPECT_EQ(match_terms({}), "");
}

}  // namespace
}  // namespace mirevast::documents
