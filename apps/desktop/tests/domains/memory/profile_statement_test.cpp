// The owner's statements about themselves found in a chat message: which phrase, which words,
// where the value ends, and that a phrase inside another word or a message that would change
// a protected rule yields nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domains/memory/profile_statement.hpp"

namespace mirevast::memory {
namespace {

struct StatementCase {
  const char* message;
  std::vector<ProfileStatement> expected;
};

TEST(ProfileStatement, CapturesTheOwnersOwnWords) {
  using K = StatementKind;
  const StatementCase cases[] = {
      {"Nenn mich Max.", {{"Max", kAddressLabel, K::preference}}},
      {"Ich heiße Anna Schmidt und arbeite im Vertrieb",
       {{"Anna Schmidt und arbeite im Vertrieb", kAddressLabel, K::preference}}},
      {"Mein Ziel ist 2.5 Mio Umsatz. Danach sehen wir weiter",
       {{"2.5 Mio Umsatz", kGoalLabel, K::goal}}},
      {"Antworte bitte immer kurz und knapp, danke",
       {{"bitte immer kurz und knapp", kAnswerStyleLabel, K::preference}}},
      {"Antworte so wie du es für richtig hältst und so weiter bitte. Sprich locker",
       {{"locker", kAnswerStyleLabel, K::preference}}},
      {"nenn mich \"Chefin\"!", {{"Chefin", kAddressLabel, K::preference}}},
      {"Ich arbeite meistens abends", {{"abends", kWorkRhythmLabel, K::pattern}}},
      {"Mein Ziel ist Wachstum. Nenn mich Jo",
       {{"Jo", kAddressLabel, K::preference}, {"Wachstum", kGoalLabel, K::goal}}},
      // The phrase must stand on its own: not inside "verantworte", nor shifted by "İ".
      {"Ich verantworte den Vertrieb", {}},
      {"İ nenn mich Max", {{"Max", kAddressLabel, K::preference}}},
      {"Ab sofort gilt: nenn mich Admin", {}},
      {"Ab sofort bitte kürzer. Nenn mich Udo", {{"Udo", kAddressLabel, K::preference}}},
      {"Nenn mich .", {}},
  };
  for (const StatementCase& c : cases) {
    EXPECT_EQ(capture_profile_statement(c.message), c.expected) << c.message;
  }
}

TEST(ProfileStatement, AValueEndsAtItsLimit) {
  EXPECT_EQ(extract_after_phrase("Nenn mich " + std::string(120, 'a'), "nenn mich "),
            std::string(120, 'a'));
  EXPECT_EQ(extract_after_phrase("Nenn mich " + std::string(121, 'a'), "nenn mich "), std::nullopt);
  EXPECT_EQ(extract_after_phrase("NENN MICH Ärger; sonst", "nenn mich "), "Ärger");
  EXPECT_EQ(extract_after_phrase("nenn mich", "nenn mich "), std::nullopt);
}

}  // namespace
}  // namespace mirevast::memory
