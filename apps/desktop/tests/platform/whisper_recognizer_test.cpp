// The whisper.cpp recognizer beside the program: loading the user's model file (the tests' own
// small one, a file that is no model, a folder, nothing), recognition through it, and stand-in
// recognizers that misbehave on start-up, answer oddly, go away or never answer.

#include <gtest/gtest.h>

#include <signal.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <thread>

#include "platform/linux/whisper_recognizer.hpp"
#include "support/small_whisper_model.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::platform {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const RecognizerProgram kRecognizer{MIREVAST_NODE_PROGRAM, MIREVAST_SPEECH_RECOGNIZER};

// Two seconds of a tone that comes and goes.
std::vector<float> some_audio() {
  std::vector<float> samples(32'000);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = (i / 4000) % 2 == 0 ? 0.3F * std::sin(static_cast<float>(i) / 10.0F) : 0.0F;
  }
  return samples;
}

class WhisperRecognizer : public ::testing::Test {
 protected:
  // A stand-in recognizer: a shell script that the recognizer's place runs with the model.
  RecognizerProgram stand_in(const std::string& body) {
    const fs::path script = profile.root() / ("recognizer" + std::to_string(++scripts_) + ".sh");
    std::ofstream(script) << body;
    return {"/bin/sh", script};
  }

  std::shared_ptr<Transcriber> loaded(const RecognizerProgram& program,
                                      RecognizerLimits limits = {}) {
    std::ofstream(model) << "model";
    auto transcriber = load_whisper_transcriber(program, model, std::move(limits));
    EXPECT_TRUE(transcriber) << (transcriber ? "" : describe(transcriber.error()));
    return transcriber.value_or(nullptr);
  }

  testing::TempProfile profile;
  fs::path model = profile.root() / "ggml-small.bin";
  int scripts_ = 0;
};

TEST_F(WhisperRecognizer, LoadsOnlyAModelFile) {
  auto missing = load_whisper_transcriber(kRecognizer, model);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), (VoiceError{VoiceError::Kind::model_not_found, model.string()}));

  std::ofstream(model) << "kein Modell, nur Text";
  auto garbage = load_whisper_transcriber(kRecognizer, model);
  ASSERT_FALSE(garbage);
  EXPECT_EQ(describe(garbage.error()),
            "failed to load speech model: Failed to create a new whisper context.");

  fs::remove(model);
  fs::create_directories(model);
  auto folder = load_whisper_transcriber(kRecognizer, model);
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error(),
            (VoiceError{VoiceError::Kind::model_load, "Failed to create a new whisper context."}));
}

TEST_F(WhisperRecognizer, RecognisesWithTheModelFromSeveralThreads) {
  testing::write_small_whisper_model(model);
  auto transcriber = load_whisper_transcriber(kRecognizer, model);
  ASSERT_TRUE(transcriber) << describe(transcriber.error());
  const std::vector<float> audio = some_audio();

  std::expected<std::string, VoiceError> first;
  std::thread other([&] { first = (*transcriber)->transcribe(audio, "de"); });
  auto second = (*transcriber)->transcribe(audio, "de");
  other.join();
  ASSERT_TRUE(first) << describe(first.error());
  ASSERT_TRUE(second) << describe(second.error());
  // The model's random words, trimmed.
  for (const auto& text : {*first, *second}) {
    EXPECT_FALSE(text.empty());
    EXPECT_NE(text.front(), ' ') << text;
  }

  auto empty = (*transcriber)->transcribe({}, "de");
  ASSERT_FALSE(empty);
  EXPECT_EQ(describe(empty.error()), "transcription failed: Input sample buffer was empty.");
}

TEST_F(WhisperRecognizer, AStartThatFailsSaysWhy) {
  struct Case {
    std::string script;
    std::string detail;
  };
  const std::vector<Case> cases = {
      {R"(echo '{"type":"error","message":"Modell passt nicht"}')", "Modell passt nicht"},
      {"echo 'kaputt beim Laden' >&2; exit 1",
       "Spracherkennungs-Hilfsprozess wurde sofort beendet: kaputt beim Laden"},
      {"echo 'Hallo'", "Hallo"},
      {"sleep 30", "Spracherkennungs-Hilfsprozess antwortet nicht."},
  };
  for (const Case& each : cases) {
    std::ofstream(model) << "model";
    auto started = load_whisper_transcriber(stand_in(each.script), model,
                                            {.ready_wait = 500ms, .answer_wait = {}});
    ASSERT_FALSE(started) << each.script;
    EXPECT_EQ(started.error(), (VoiceError{VoiceError::Kind::model_load, each.detail}));
  }
  auto absent = load_whisper_transcriber({profile.root() / "kein-node", "x"}, model);
  ASSERT_FALSE(absent);
  EXPECT_EQ(
      absent.error().detail,
      "Spracherkennungs-Hilfsprozess konnte nicht gestartet werden: No such file or directory");
}

// What the recognizer answers becomes the transcript: readable segments joined as they are,
// trimmed; an error answer is the recognition's error.
TEST_F(WhisperRecognizer, AnswersBecomeTheTranscript) {
  const std::string answers = R"(
echo '{"type":"ready"}'
while read -r line; do
  id=$(printf '%s' "$line" | sed 's/.*"requestId":\([0-9]*\).*/\1/')
  case "$line" in
    *'"threads":'*) ;;
    *) echo '{"type":"error","requestId":'"$id"',"message":"no threads"}'; continue ;;
  esac
  case "$id" in
    1) echo '{"type":"text","requestId":1,"segments":[" Hallo"," Welt",null,", wie geht es?  "]}' ;;
    2) echo '{"type":"text","requestId":2,"segments":["   "]}' ;;
    *) echo '{"type":"error","requestId":'"$id"',"message":"failed to decode"}' ;;
  esac
done
)";
  auto transcriber = loaded(stand_in(answers));
  ASSERT_TRUE(transcriber);
  const std::vector<float> audio = some_audio();
  EXPECT_EQ(transcriber->transcribe(audio, "de"), "Hallo Welt, wie geht es?");
  EXPECT_EQ(transcriber->transcribe(audio, "de"), "");
  EXPECT_EQ(transcriber->transcribe(audio, "de"),
            std::unexpected(VoiceError{VoiceError::Kind::transcription, "failed to decode"}));
}

// A recognition nobody can wait for any longer is abandoned: its recognizer is ended, not left
// working, and the next recognition starts a new one. One that goes away is started again too.
TEST_F(WhisperRecognizer, ARecognitionPastItsTimeIsAbandonedWithItsRecognizer) {
  const fs::path pids = profile.root() / "pids";
  const std::string script = R"(
echo $$ >> ")" + pids.string() +
                             R"("
echo '{"type":"ready"}'
read -r line
id=$(printf '%s' "$line" | sed 's/.*"requestId":\([0-9]*\).*/\1/')
case "$id" in
  1) sleep 60 ;;
  2) exit 3 ;;
  *) echo '{"type":"text","requestId":'"$id"',"segments":["wieder da"]}'; sleep 60 ;;
esac
)";
  // Only the first answer is waited for briefly: the one after the restart must not be lost to
  // a loaded machine's slow start of the new recognizer.
  auto asks = std::make_shared<int>(0);
  auto transcriber =
      loaded(stand_in(script), {.ready_wait = 5s, .answer_wait = [asks](std::size_t) {
                                  return ++*asks == 1 ? 500ms : 10s;
                                }});
  ASSERT_TRUE(transcriber);
  const std::vector<float> audio = some_audio();

  const auto asked = std::chrono::steady_clock::now();
  EXPECT_EQ(transcriber->transcribe(audio, "de"),
            std::unexpected(VoiceError{VoiceError::Kind::transcription,
                                       "Die Spracherkennung hat nicht rechtzeitig geantwortet."}));
  EXPECT_LT(std::chrono::steady_clock::now() - asked, 3s);
  std::ifstream first(pids);
  int abandoned = 0;
  first >> abandoned;
  EXPECT_NE(::kill(abandoned, 0), 0) << "the abandoned recognizer still runs";

  EXPECT_EQ(
      transcriber->transcribe(audio, "de"),
      std::unexpected(VoiceError{VoiceError::Kind::transcription,
                                 "Der Spracherkennungs-Hilfsprozess wurde unerwartet beendet."}));
  EXPECT_EQ(transcriber->transcribe(audio, "de"), "wieder da");
}

}  // namespace
}  // namespace mirevast::platform
