// The pieces speech output is made of: where the text is cut into sentences, how a synthesized
// sentence is trimmed and paused, the tempo factor, the level meter a sentence plays through,
// and which voice ids may name a local voice's files.

#include <gtest/gtest.h>

#include "domains/voice/local_voice.hpp"
#include "domains/voice/metered_source.hpp"
#include "domains/voice/speech/length_scale.hpp"
#include "domains/voice/speech/sentences.hpp"
#include "domains/voice/trim_silence.hpp"

namespace mirevast::voice {
namespace {

using Sentences = std::vector<std::string>;

// An end mark cuts wherever it stands, with or without a space after it: 3.50 is split into "3."
// and "50", and the second of two exclamation marks becomes a sentence of its own. Semicolon,
// colon and ellipsis do not cut. Pieces lose the white space around them, including a carriage
// return and a no-break space, and blank ones are dropped.
TEST(SplitIntoSentences, CutsAfterEndMarksAndLineFeedsOnly) {
  const struct {
    std::string text;
    Sentences sentences;
  } cases[] = {
      {"", {}},
      {" \t\n  ", {}},
      {"Hallo. Wie geht's?\nGut", {"Hallo.", "Wie geht's?", "Gut"}},
      {"Preis: 3.50 Euro", {"Preis: 3.", "50 Euro"}},
      {"Das ist z. B. gut!", {"Das ist z.", "B.", "gut!"}},
      {"Eins; zwei: drei… vier\r", {"Eins; zwei: drei… vier"}},
      {"Ja!!  Nein?\u00a0", {"Ja!", "!", "Nein?"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(split_into_sentences(c.text), c.sentences) << c.text;
  }
}

// Only the edges are trimmed. 0.005 counts as quiet there, while the equally quiet 0.001 between
// two loud samples stays, so no sound is cut out of the middle of a sentence.
TEST(TrimSilenceAndPad, CutsQuietEdgesAndPausesAllButTheLast) {
  const std::vector<float> spoken{0.0F, 0.005F, -0.2F, 0.001F, 0.3F, 0.004F, 0.0F};
  const std::vector<float> kept{-0.2F, 0.001F, 0.3F};
  EXPECT_EQ(trim_silence_and_pad(spoken, 22'050, true), kept);

  auto paused = trim_silence_and_pad(spoken, 22'050, false);
  // The pause is 110 zero samples, about 5 ms at 22,050 Hz. The last sentence gets none, as
  // nothing follows it.
  ASSERT_EQ(paused.size(), kept.size() + 110);
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), paused.begin()));
  EXPECT_TRUE(std::all_of(paused.begin() + 3, paused.end(), [](float s) { return s == 0.0F; }));

  EXPECT_TRUE(trim_silence_and_pad(std::vector<float>(500, 0.005F), 22'050, false).empty())
      << "a silent sentence gets no pause";
}

// Speed 2 halves the length, and 1.45 gives 1 / 1.45, about 0.69. Zero and negative speeds have no
// usable inverse and fall back to the normal length 1.
TEST(LengthScale, IsTheInverseOfAPositiveSpeed) {
  EXPECT_FLOAT_EQ(length_scale_for(2.0F), 0.5F);
  EXPECT_NEAR(length_scale_for(1.45F), 0.69F, 0.001F);
  EXPECT_FLOAT_EQ(length_scale_for(0.0F), 1.0F);
  EXPECT_FLOAT_EQ(length_scale_for(-1.0F), 1.0F);
}

struct Metered {
  std::vector<float> passed;
  std::vector<float> levels;
};

// Drains a source to its end and keeps both what came out and what was reported. The callback
// writes into out by reference, so the source must not outlive this function.
Metered meter(std::vector<float> samples, std::size_t window) {
  Metered out;
  MeteredSource source(std::make_unique<platform::SamplesSource>(samples, 1, 22'050), window,
                       [&out](float level) { out.levels.push_back(level); });
  EXPECT_EQ(source.sample_rate(), 22'050u);
  while (auto sample = source.next()) {
    out.passed.push_back(*sample);
  }
  EXPECT_FALSE(source.next()) << "it stays ended";
  return out;
}

TEST(MeteredSource, PassesSamplesOnAndReportsEachWindow) {
  const std::vector<float> halves(10, 0.5F);
  const Metered constant = meter(halves, 4);
  EXPECT_EQ(constant.passed, halves);
  // Ten samples in windows of four make 4 + 4 + 2. The short window still reads 0.5, so it is
  // measured over its own two samples and not over four.
  EXPECT_EQ(constant.levels, (std::vector<float>{0.5F, 0.5F, 0.5F})) << "the last, short one too";

  // A level is capped at 1 even where the samples are louder, and a negative sample counts by its
  // magnitude, as -0.25 does below.
  EXPECT_EQ(meter(std::vector<float>(4, 2.0F), 2).levels, (std::vector<float>{1.0F, 1.0F}));
  EXPECT_TRUE(meter({}, 4).levels.empty());
  EXPECT_EQ(meter({-0.25F, 3.0F}, 0).levels, (std::vector<float>{0.25F, 1.0F}))
      << "a window of 0 is one sample";
}

// An id becomes part of a file name, so anything that could lead out of the folder is refused:
// both kinds of slash, and two dots in a row even inside a name. Single dots are fine. The empty
// id, spaces, umlauts and a trailing line feed are refused too.
TEST(VoiceId, OnlyNamesAFileInTheVoicesFolder) {
  for (const std::string id : {"de_DE-kastrel-medium", "a.b", "V1"}) {
    EXPECT_TRUE(is_voice_id(id)) << id;
  }
  for (const std::string id :
       {"", "..", "de..x", "../etc/passwd", "a/b", "a\\b", "stimme ä", "x\n"}) {
    EXPECT_FALSE(is_voice_id(id)) << id;
  }
}

}  // namespace
}  // namespace mirevast::voice
