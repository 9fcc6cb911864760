// The real wake-word helper on espeak-ng speech: it hears the keyword of its installed head
// once, the packaged "hey jarvis" and the "mirevast" trained here, and nothing in German speech
// without it.

#include <gtest/gtest.h>

#include "support/temp_profile.hpp"
#include "support/wake_models.hpp"

namespace mirevast::testing {
namespace {

TEST(WakeWordHelper, HearsTheKeywordOnceAndNothingWithoutIt) {
  if (!wake_models_installed()) {
    GTEST_SKIP() << "the wake-word scorer's packages are not installed (scripts/setup does)";
  }
  TempProfile profile;
  const auto dir = profile.data_dir() / "wake";
  install_wake_models(dir);
  write_speech_wav(profile.data_dir() / "k16.wav", "hey jarvis", "Wie spät ist es?");
  write_speech_wav(profile.data_dir() / "none.wav", "",
                   "Wie spät ist es? Ich schreibe eine Rechnung.");
  EXPECT_EQ(helper_output_for_wav(dir, profile.data_dir() / "k16.wav"),
            "{\"type\":\"ready\"}\n{\"type\":\"wake_detected\",\"keyword\":\"hey jarvis\"}\n");
  EXPECT_EQ(helper_output_for_wav(dir, profile.data_dir() / "none.wav"), "{\"type\":\"ready\"}\n");

  // A folder without the encoder is refused before "ready".
  std::filesystem::remove(dir / "encoder.onnx");
  EXPECT_EQ(helper_output_for_wav(dir, profile.data_dir() / "k16.wav"),
            "{\"type\":\"error\",\"message\":\"no encoder.onnx in " + dir.string() + "\"}\n");
}

TEST(WakeWordHelper, HearsMirevastOnceAndNotItsNearWords) {
  if (!wake_models_installed()) {
    GTEST_SKIP() << "the wake-word scorer's packages are not installed (scripts/setup does)";
  }
  TempProfile profile;
  const auto dir = profile.data_dir() / "wake";
  install_wake_models(dir, kTrainedKeyword);
  write_speech_wav(profile.data_dir() / "keyword.wav", "Mirevast", "Wie spät ist es?");
  write_speech_wav(profile.data_dir() / "near.wav", "",
                   "Miriam sagt, der Mehrwert ist fast so hoch wie die Miete.");
  EXPECT_EQ(helper_output_for_wav(dir, profile.data_dir() / "keyword.wav"),
            "{\"type\":\"ready\"}\n{\"type\":\"wake_detected\",\"keyword\":\"mirevast\"}\n");
  EXPECT_EQ(helper_output_for_wav(dir, profile.data_dir() / "near.wav"), "{\"type\":\"ready\"}\n");
}

}  // namespace
}  // namespace mirevast::testing
