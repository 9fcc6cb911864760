// Graph terms of a message (phrases in any of the quote pairs, the capital, digit and pronoun
// rules, stop words, repeats, the cap of eight) and the resolution of a reference to the one
// term of the newest earlier message that has any.

#include "assistant/chat/referring_expression.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace mirevast::chat {
namespace {

using Terms = std::vector<std::string>;

TEST(GraphTerms, WordRulesAndQuotedPhrases) {
  // The longest quoted phrase accepted: 60 characters pass, while the same text with one more in
  // front is dropped, as is the single letter "a".
  const std::string sixty(60, 'x');
  // Quoted phrases come before single words, and both share the cap of eight. In the last case "zz
  // zz" takes one place, "Aa" is too short, and "Bbb" to "Hhh" fill the other seven. In the first
  // two cases "Findest" is dropped before "du" but kept before "Nova".
  const std::vector<std::pair<std::string, Terms>> cases = {
      {"Findest du Projekt Nova?", {"Nova"}},
      {"Findest Nova alles?", {"Findest", "Nova"}},
      {"Zeig mir die Umsätze von Q3", {}},
      {"Erstelle eine Rechnung für Müller GmbH", {"Erstelle", "Müller", "GmbH"}},
      {"KPI 2024 und kpi", {"KPI", "2024"}},
      {"was ist -Alpha_ und alpha9", {"Alpha", "alpha9"}},
      {"Hallo, wie geht's?", {}},
      {"sag \"a\" und \"" + sixty + "\" und \"x" + sixty + "\"", {sixty}},
      {"such \u201E  Neue Linie \u201C und \u00BBAlter Shop\u00AB",
       {"Neue Linie", "Alter Shop", "Neue", "Linie", "Alter", "Shop"}},
      {"zeig 'Nova' bitte", {"Nova"}},
      {"ÄRGER mit ärger und Ärger", {"ÄRGER"}},
      {"XÄ1 und xä1", {"XÄ1", "xä1"}},
      {"Aa Bbb Ccc Ddd Eee Fff Ggg Hhh Iii Jjj Kkk Lll \"zz zz\"",
       {"zz zz", "Bbb", "Ccc", "Ddd", "Eee", "Fff", "Ggg", "Hhh"}},
  };
  for (const auto& [message, terms] : cases) {
    EXPECT_EQ(extract_graph_terms(message), terms) << message;
  }
}

TEST(ReferringPhrase, OneNounPhraseOrTheFirstAdverb) {
  // Matched in any case and returned in lower case.
  EXPECT_EQ(detect_referring_phrase("Was schulde ich DEM KUNDEN noch?"), "dem kunden");
  EXPECT_EQ(detect_referring_phrase("Was hast du dazu gesagt?"), "dazu");
  // "damit" wins although "dazu" stands first in the message.
  EXPECT_EQ(detect_referring_phrase("dazu und damit"), "damit");
  // Two noun phrases leave open which one is meant, so there is no result.
  EXPECT_EQ(detect_referring_phrase("Was ist mit dem Kunden und dem Projekt?"), std::nullopt);
  EXPECT_EQ(detect_referring_phrase("Wie spät ist es?"), std::nullopt);
}

std::vector<MessageRecord> conversation(const std::vector<std::string>& contents) {
  std::vector<MessageRecord> history;
  for (const std::string& content : contents) {
    // The size before the insertion picks the role: even positions are the user's, starting with
    // the first.
    history.push_back({.id = 0,
                       .conversation_id = 1,
                       .role = history.size() % 2 == 0 ? "user" : "assistant",
                       .content = content,
                       .created_at = "",
                       .input_mode = "text"});
  }
  return history;
}

std::optional<std::string> entity(const std::vector<std::string>& contents) {
  const auto history = conversation(contents);
  // The last text is the question and is also the end of the history passed in, so contents must
  // not be empty.
  const auto resolution = resolve_referring_expression(history.back().content, history);
  if (!resolution) {
    return std::nullopt;
  }
  return resolution->entity + "|" + resolution->reference;
}

TEST(ReferringExpression, ResolvesToTheSingleTermOfTheNewestMessageWithTerms) {
  const std::string question = "Was schulde ich dem Kunden noch?";
  EXPECT_EQ(entity({"Was macht mein Kunde Müller?", "Er zahlt pünktlich.", question}),
            "Müller|dem kunden");
  // "NOVA" and "nova" count as one term, so the newer message still has a single answer.
  EXPECT_EQ(entity({"Müller zahlt", "NOVA und nova", question}), "NOVA|dem kunden");
  // Two terms in the newest message that has any end the search. It does not go on to the older
  // "Müller".
  EXPECT_EQ(entity({"Müller zahlt", "Meyer und Schulz", question}), std::nullopt);
  EXPECT_EQ(entity({"Wie läuft es mit dem Shop?"}), std::nullopt);
  // "Müller" stands six messages before the question and is out of reach; in the next case it
  // stands five before and is found.
  EXPECT_EQ(entity({"Müller", "a", "b", "c", "d", "e", question}), std::nullopt);
  EXPECT_EQ(entity({"Müller", "b", "c", "d", "e", question}), "Müller|dem kunden");
  EXPECT_EQ(entity({"Müller", "Wie spät ist es?"}), std::nullopt);
}

}  // namespace
}  // namespace mirevast::chat
