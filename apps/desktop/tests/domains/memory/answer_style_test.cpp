// The answer-style sentences of a communication profile, field by field.

#include "domains/memory/answer_style.hpp"

#include <gtest/gtest.h>

#include "domains/memory/communication_profile_store.hpp"

namespace mirevast::memory {
namespace {

using Opt = std::optional<std::string>;

// Absent and unrecognised are different things: an absent field adds no sentence, while "Short"
// with a capital is not matched as "short" and gets the medium length, and an empty formality gets
// the neutral sentence. "balanced" and "medium" depth are silent, so the second case has two
// sentences, not four.
TEST(AnswerStyleInstructions, SpeaksInFieldOrderAndOnlyWhereAFieldSaysSomething) {
  const struct {
    Opt length, formality, directness, depth;
    // Empty when no field contributes, as with only "balanced" and "medium" depth; the result is
    // then no value rather than an empty string.
    Opt expected;
  } cases[] = {
      {{}, {}, {}, {}, {}},
      {"medium", "neutral", "balanced", "medium", "Antworte in mittlerer Länge. Sprich neutral."},
      {"short", "casual", "direct", "high",
       "Antworte kurz und knapp. Sprich locker und informell. Komm direkt auf den Punkt. Nutze "
       "gerne Fachbegriffe und technische Details."},
      {"long", "formal", "gentle", "low",
       "Antworte ausführlich. Sprich formell und professionell. Formuliere zurückhaltend und "
       "behutsam. Vermeide Fachjargon, erkläre einfach."},
      {"Short", {}, {}, {}, "Antworte in mittlerer Länge."},
      {{}, {}, {}, "low", "Vermeide Fachjargon, erkläre einfach."},
      {{}, {}, "balanced", "medium", {}},
      {{}, "", {}, {}, "Sprich neutral."},
  };
  for (const auto& c : cases) {
    memory::CommunicationProfile profile;
    profile.response_length = c.length;
    profile.formality = c.formality;
    profile.directness = c.directness;
    profile.technical_depth = c.depth;
    EXPECT_EQ(answer_style_instructions(answer_style_of(profile)), c.expected)
        << c.expected.value_or("(none)");
  }
}

}  // namespace
}  // namespace mirevast::memory
