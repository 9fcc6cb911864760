// The pocketsphinx recognizer: the model file's rules, an empty input, and what it makes of a
// German sentence (printed: recognition quality is a figure, not a pass or fail).

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iostream>

#include "base/unicode_space.hpp"
#include "platform/linux/pocketsphinx_transcriber.hpp"
#include "support/temp_profile.hpp"
#include "support/test_sound_server.hpp"

namespace mirevast::platform {
namespace {

// The 48 kHz stereo microphone audio as the 16 kHz mono the recognizer takes: every third frame.
std::vector<float> as_recognizer_input(const std::string& raw) {
  std::vector<float> samples;
  for (std::size_t at = 0; at + 4 <= raw.size(); at += 4 * 3) {
    std::int16_t left = 0;
    std::int16_t right = 0;
    std::memcpy(&left, raw.data() + at, 2);
    std::memcpy(&right, raw.data() + at + 2, 2);
    samples.push_back((static_cast<float>(left) + static_cast<float>(right)) / 2 / 32768.0F);
  }
  return samples;
}

TEST(PocketsphinxTranscriber, TheModelFileMustBeAReadableFile) {
  testing::TempProfile profile;
  const auto model = profile.root() / "ggml-small.bin";
  auto missing = load_pocketsphinx_transcriber(model);
  ASSERT_FALSE(missing);
  EXPECT_EQ(describe(missing.error()), "speech model not found at " + model.string());
  std::filesystem::create_directory(model);
  auto folder = load_pocketsphinx_transcriber(model);
  ASSERT_FALSE(folder);
  EXPECT_EQ(describe(folder.error()),
            "failed to load speech model: " + model.string() + " is not a readable file");
}

TEST(PocketsphinxTranscriber, TranscribesAndRefusesAnEmptyInput) {
  testing::TempProfile profile;
  const auto model = profile.root() / "ggml-small.bin";
  std::ofstream(model) << "model";
  auto transcriber = load_pocketsphinx_transcriber(model);
  ASSERT_TRUE(transcriber) << describe(transcriber.error());
  auto empty = (*transcriber)->transcribe({}, "de");
  ASSERT_FALSE(empty);
  EXPECT_EQ(describe(empty.error()), "transcription failed: Input sample buffer was empty.");

  auto quiet = (*transcriber)->transcribe(std::vector<float>(16'000, 0.0F), "de");
  ASSERT_TRUE(quiet) << describe(quiet.error());
  EXPECT_EQ(*quiet, base::trim_white_space(*quiet)) << "trimmed";

  const std::string sentence = "Hallo Welt, wie spät ist es";
  auto spoken =
      (*transcriber)
          ->transcribe(as_recognizer_input(testing::spoken_german(sentence, 0.2, 0.3)), "de");
  ASSERT_TRUE(spoken) << describe(spoken.error());
  EXPECT_FALSE(spoken->empty());
  std::cout << "espeak-ng \"" << sentence << "\" was recognised as \"" << *spoken << "\"\n";
}

}  // namespace
}  // namespace mirevast::platform
