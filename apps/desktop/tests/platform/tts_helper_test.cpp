// The speech-synthesis helper on its own, line by line, and the engine that drives it: a German
// sentence as samples, a slower tempo, a cancel, a voice that cannot load, and helpers that
// misbehave on start-up or go away while asked.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "base/json.hpp"
#include "platform/linux/tts_helper_process.hpp"
#include "support/child_process.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::platform {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const fs::path kHelper = MIREVAST_TTS_HELPER_BINARY;

// Gives each test a profile with a model file and its configuration in the voices folder. The
// tests reach the helper in two ways: converse talks to the bare process through a shell pipe,
// engine goes through spawn_tts_helper. The 22050 in the configuration is the rate they expect
// back.
class TtsHelper : public ::testing::Test {
 protected:
  // The folders come first, because an ofstream does not create the parents of its file and would
  // fail without a word.
  TtsHelper() {
    fs::create_directories(voices);
    std::ofstream(model) << "voice";
    std::ofstream(config) << R"({"espeak":{"voice":"de"},"audio":{"sample_rate":22050}})";
  }

  // Runs the helper with these input lines, each after its pause, and keeps its input open a
  // moment longer so that every answer is written; answers its output lines and exit status.
  std::pair<std::vector<std::string>, int> converse(
      const std::vector<std::pair<std::string, double>>& lines, const fs::path& with_config) {
    // Each pause counts from the line before it. One line x with a pause of 0.5 becomes (sleep
    // 0.500000; printf '%s\n' 'x'; sleep 1.5) piped into the helper. The lines stand in single
    // quotes, so none may contain one.
    std::string script = "(";
    for (const auto& [line, pause] : lines) {
      script += "sleep " + std::to_string(pause) + "; printf '%s\\n' '" + line + "'; ";
    }
    // The paths arrive as the shell's $0, $1 and $2 and so need no quoting of their own. When the
    // last sleep is over the pipe closes, and the helper sees the end of its input.
    script += "sleep 1.5) | \"$0\" \"$1\" \"$2\"";
    const auto child = testing::spawn_child(
        {"sh", "-c", script, kHelper.string(), model.string(), with_config.string()},
        testing::current_environment(),
        {.capture_stdout = true, .quiet_stderr = true, .end_with_parent = true});
    std::string out;
    char buffer[65536];
    // Reads up to the end of the output before waiting for the child: waiting first could hang,
    // with the child blocked on a full pipe and nobody emptying it.
    for (ssize_t got; (got = ::read(child.stdout_fd, buffer, sizeof buffer)) > 0;) {
      out.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(child.stdout_fd);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    std::vector<std::string> answers;
    // Takes complete lines alone; text after the last line break is dropped, so "a\nb" gives just
    // "a".
    for (std::size_t start = 0, end; (end = out.find('\n', start)) != std::string::npos;
         start = end + 1) {
      answers.push_back(out.substr(start, end - start));
    }
    // A pipeline's status is that of its last command, here the helper. -1 means the shell itself
    // did not exit normally.
    return {answers, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
  }

  // A failed start is recorded here and comes back as a null pointer, so callers have to assert
  // the pointer before using it. EXPECT is needed because ASSERT cannot return from a function
  // with a result.
  std::shared_ptr<SpeechEngine> engine() {
    auto started = spawn_tts_helper(kHelper, model, config);
    EXPECT_TRUE(started) << (started ? "" : describe(started.error()));
    return started.value_or(nullptr);
  }

  // The order of these members matters: each path is built from the one above it, and all of them
  // before the constructor's body writes the files.
  testing::TempProfile profile;
  fs::path voices = profile.data_dir() / "models" / "voices";
  fs::path model = voices / "de_DE-kastrel-medium.onnx";
  fs::path config = voices / "de_DE-kastrel-medium.onnx.json";
};

// About 4,260 characters, enough to keep the synthesis busy until a cancel arrives. It has no
// quotes of either kind, since it is pasted into both JSON and converse's shell script.
const std::string kLongText = [] {
  std::string text;
  for (int i = 0; i < 60; ++i) {
    text += "Dies ist ein langer Satz, der die Stimme eine ganze Weile beschäftigt. ";
  }
  return text;
}();

TEST_F(TtsHelper, SpeaksTheLinesItIsGivenAndCancelsOnRequest) {
  // Request 2 starts half a second after the first, and its cancel follows 50 ms later, while it
  // should still be speaking. The cancel of the unknown request 99 and the line that is no JSON
  // must bring no answer and must not end the helper.
  const auto [answers, status] = converse(
      {{R"({"type":"synthesize","requestId":1,"text":"Hallo Welt","lengthScale":1})", 0},
       {R"({"type":"synthesize","requestId":2,"text":")" + kLongText + R"(","lengthScale":1})",
        0.5},
       {R"({"type":"cancel","requestId":2})", 0.05},
       {R"({"type":"cancel","requestId":99})", 0},
       {"kein JSON", 0}},
      config);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(answers.size(), 3u) << "ready and one answer a request";
  EXPECT_EQ(answers[0], "ready");
  const Json ok = Json::parse(answers[1]);
  EXPECT_EQ(ok["type"], "ok");
  EXPECT_EQ(ok["requestId"], 1);
  EXPECT_EQ(ok["sampleRate"], 22'050);
  // The samples are Base64 of 4-byte floats: 4,000 characters are 3,000 bytes or 750 samples,
  // about 34 ms at this rate. This is a floor against empty audio, not a measure of the sentence.
  EXPECT_GT(ok["samples"].get<std::string>().size(), 4'000u);
  EXPECT_EQ(answers[2], R"({"type":"cancelled","requestId":2})");
}

// The model is there and its configuration is not. The bare helper exits with 1 and prints no
// line; through spawn_tts_helper the same failure becomes a model_load error that carries the
// helper's own message at its end.
TEST_F(TtsHelper, AVoiceThatCannotLoadEndsBeforeReady) {
  const auto [answers, status] = converse({}, voices / "missing.onnx.json");
  EXPECT_EQ(status, 1);
  EXPECT_TRUE(answers.empty());

  auto started = spawn_tts_helper(kHelper, model, voices / "missing.onnx.json");
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error().kind, VoiceError::Kind::model_load);
  EXPECT_EQ(describe(started.error()),
            "failed to load speech model: TTS-Hilfsprozess konnte die Stimme nicht laden: "
            "Stimmenkonfiguration nicht lesbar: " +
                (voices / "missing.onnx.json").string());
}

TEST_F(TtsHelper, TheEngineSpeaksSlowerForALargerLengthScale) {
  const auto helper = engine();
  ASSERT_TRUE(helper);
  const auto normal = helper->synthesize("Guten Morgen, wie geht es dir heute?", 1.0F);
  ASSERT_TRUE(normal) << describe(normal.error());
  EXPECT_EQ(normal->sample_rate, 22'050u);
  const auto slow = helper->synthesize("Guten Morgen, wie geht es dir heute?", 2.0F);
  ASSERT_TRUE(slow) << describe(slow.error());
  // Twice the scale need not give exactly twice the samples, hence 1.6: 10,000 samples at 1.0 must
  // become at least 16,000 at 2.0.
  EXPECT_GE(static_cast<double>(slow->samples.size()), 1.6 * normal->samples.size());
  // The comparison is by magnitude, but the element found keeps its sign, so the outer abs is
  // needed: 0.3 and -0.8 give 0.8. The bounds rule out near silence and samples beyond full scale.
  const float loudest =
      std::abs(*std::max_element(normal->samples.begin(), normal->samples.end(),
                                 [](float a, float b) { return std::abs(a) < std::abs(b); }));
  EXPECT_GT(loudest, 0.1F);
  EXPECT_LE(loudest, 1.0F);
}

TEST_F(TtsHelper, ACancelledSynthesisIsASynthesisError) {
  const auto helper = engine();
  ASSERT_TRUE(helper);
  // synthesize blocks this thread, so the cancel has to come from another one. The delay lets the
  // request get under way first.
  std::thread stopper([&] {
    std::this_thread::sleep_for(100ms);
    helper->cancel();
  });
  const auto started = std::chrono::steady_clock::now();
  const auto spoken = helper->synthesize(kLongText + kLongText, 1.0F);
  // Joined before the first assertion: a failing ASSERT leaves the function, and destroying a
  // thread that is still joinable terminates the whole program.
  stopper.join();
  ASSERT_FALSE(spoken);
  EXPECT_EQ(describe(spoken.error()), "speech synthesis failed: Sprachsynthese wurde abgebrochen.");
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
  EXPECT_TRUE(helper->synthesize("Weiter.", 1.0F)) << "the helper goes on with the next";
}

// A stand-in helper: a shell script with the given body.
fs::path script(const testing::TempProfile& profile, std::string_view name, std::string_view body) {
  const fs::path path = profile.root() / name;
  // The stream is a temporary, closed at the end of this statement. Were it still open for
  // writing, Linux would refuse to execute the script.
  std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
  fs::permissions(path, fs::perms::owner_all);
  return path;
}

TEST_F(TtsHelper, AStartThatFailsIsReportedWithoutWaitingForTheHelper) {
  // The error output wins over the first line: the first case writes both and "nope" does not
  // appear. Without error output the trimmed line is used, and with neither the text stops after
  // the colon.
  const struct {
    std::string body;
    std::string text;
  } cases[] = {
      // It is ended before its error output is read, so a helper that lingers costs nothing.
      {"echo 'Modell kaputt' >&2; echo nope; sleep 60",
       "failed to load speech model: TTS-Hilfsprozess konnte die Stimme nicht laden: Modell "
       "kaputt"},
      {"echo '  nope  '; sleep 60",
       "failed to load speech model: TTS-Hilfsprozess konnte die Stimme nicht laden: nope"},
      {"exit 3", "failed to load speech model: TTS-Hilfsprozess konnte die Stimme nicht laden: "},
  };
  int index = 0;
  for (const auto& c : cases) {
    const auto started_at = std::chrono::steady_clock::now();
    auto started = spawn_tts_helper(script(profile, "helper" + std::to_string(index++), c.body),
                                    model, config);
    ASSERT_FALSE(started) << c.body;
    EXPECT_EQ(describe(started.error()), c.text) << c.body;
    // Far below the 60 seconds the scripts sleep, so waiting for them to finish would fail here.
    EXPECT_LT(std::chrono::steady_clock::now() - started_at, 5s) << c.body;
  }

  auto missing = spawn_tts_helper(profile.root() / "nowhere", model, config);
  ASSERT_FALSE(missing);
  EXPECT_EQ(describe(missing.error()),
            "speech model not found at TTS-Hilfsprozess nicht gefunden "
            "unter " +
                (profile.root() / "nowhere").string());
}

TEST_F(TtsHelper, AHelperThatEndsFailsEveryRequestAtOnce) {
  // It says ready, reads one request, answers it with a line that lacks the rate, and ends.
  auto started = spawn_tts_helper(
      script(profile, "leaving",
             R"(echo ready; read line; echo '{"type":"ok","requestId":1,"samples":""}')"),
      model, config);
  ASSERT_TRUE(started) << describe(started.error());
  const auto helper = *started;
  // The first request gets the unusable line and then the end of the output; the second asks a
  // helper that has gone. Both must fail well before the 15 seconds that are the least wait for an
  // answer.
  for (int i = 0; i < 2; ++i) {
    const auto at = std::chrono::steady_clock::now();
    const auto spoken = helper->synthesize("Hallo", 1.0F);
    ASSERT_FALSE(spoken);
    EXPECT_EQ(spoken.error().kind, VoiceError::Kind::synthesis);
    EXPECT_LT(std::chrono::steady_clock::now() - at, 3s)
        << "no wait for an answer that cannot come";
  }
}

// 15 seconds plus 100 ms a character: "Grüße" has 5 characters and adds 500 ms, while its 7 bytes
// in UTF-8 would have added 700.
TEST(TtsAnswerWait, GrowsWithTheCharactersOfTheText) {
  EXPECT_EQ(tts_answer_wait(""), 15'000ms);
  EXPECT_EQ(tts_answer_wait("Grüße"), 15'500ms) << "characters, not bytes";
}

}  // namespace
}  // namespace mirevast::platform
