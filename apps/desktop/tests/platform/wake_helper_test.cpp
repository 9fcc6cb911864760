// The wake-word helper process against a fake helper: its command line, the start-up handshake
// in each way it can go, the lines after it, and the end of a helper released or dead.

#include <gtest/gtest.h>

#include <signal.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/linux/wake_helper_process.hpp"
#include "support/fake_wake_folder.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

// Starts the fake helper with callbacks that write down what they are told under the mutex and
// wake a waiting test. The callbacks hold this fixture's address, so a helper must be released
// before the fixture goes; the tests keep theirs in a local variable, which ends first.
class WakeHelperProcess : public ::testing::Test {
 protected:
  std::expected<std::shared_ptr<platform::WakeHelper>, platform::VoiceError> spawn(
      const std::optional<std::string>& device = std::nullopt) {
    platform::WakeCallbacks callbacks;
    callbacks.on_wake = [this](const std::string& keyword) {
      const std::lock_guard lock(mutex);
      keywords.push_back(keyword);
      changed.notify_all();
    };
    // Counts the calls instead of setting a flag, so that a second report of the same end would
    // show.
    callbacks.on_ended = [this](std::optional<platform::VoiceError> problem) {
      const std::lock_guard lock(mutex);
      ++ended;
      last_problem = std::move(problem);
      changed.notify_all();
    };
    return platform::spawn_wake_helper(kFakeWakeHelper, folder.dir(), folder.dir() / "keywords.txt",
                                       device, callbacks);
  }

  // The condition runs with the mutex held, so it may read the recorded fields directly and must
  // not lock the mutex itself. After 10 seconds without success the result is false, and the test
  // fails instead of hanging.
  bool wait(const std::function<bool()>& done) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, 10s, done);
  }

  TempProfile profile;
  // Built from profile's path, so it has to stay declared after it.
  FakeWakeFolder folder{profile.data_dir() / "wake"};
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<std::string> keywords;
  int ended = 0;
  std::optional<platform::VoiceError> last_problem;
};

TEST(WakeProtocol, ReadsTheThreeEventsAndRefusesTheRest) {
  using platform::parse_wake_event;
  EXPECT_TRUE(std::holds_alternative<platform::wake_lines::Ready>(
      *parse_wake_event(R"({"version":2,"type":"ready"})")));
  const auto detected = parse_wake_event(R"({"keyword":"alexa","type":"wake_detected"})");
  ASSERT_TRUE(detected);
  EXPECT_EQ(std::get<platform::wake_lines::WakeDetected>(*detected).keyword, "alexa");
  // Refused are a detection without its keyword, a message that is no string, a command in place
  // of an event, a missing type, an array and an empty line.
  for (const char* line : {R"({"type":"wake_detected"})", R"({"type":"error","message":3})",
                           R"({"type":"pause"})", R"({"keyword":"x"})", "[]", ""}) {
    EXPECT_FALSE(parse_wake_event(line)) << line;
  }
  // The line break belongs to the command, since the helper is spoken to line by line.
  EXPECT_EQ(platform::wake_command_line(platform::WakeCommand::shutdown),
            "{\"type\":\"shutdown\"}\n");
}

TEST_F(WakeHelperProcess, PassesTheDeviceAsOneArgumentAndEndsWhenReleased) {
  // Blanks, a quote and a semicolon reach the helper as they are: no shell reads the name.
  const std::string device = "Mikro \"1\"; $(true)";
  auto helper = spawn(device);
  ASSERT_TRUE(helper) << helper.error().detail;
  // The fake helper writes one argument a line, so a device name split at its blanks would show up
  // as further lines.
  EXPECT_EQ(folder.read("helper-argv"), folder.dir().string() + "\n" +
                                            (folder.dir() / "keywords.txt").string() +
                                            "\n--device\n" + device);
  // Fetched while the helper lives, for the check after its release.
  const int pid = folder.pid();
  (*helper)->send(platform::WakeCommand::pause);
  (*helper)->send(platform::WakeCommand::resume);
  // Lets go of the last owner of the helper. The checks follow without any wait, so the release
  // itself has to send the shutdown after the commands already queued and return once the process
  // is gone.
  helper->reset();
  EXPECT_EQ(folder.read("helper-stdin"),
            "{\"type\":\"pause\"}\n{\"type\":\"resume\"}\n{\"type\":\"shutdown\"}\n");
  // A process that ended but was not waited for still has its pid, so this also shows that the
  // release collected it.
  EXPECT_FALSE(process_exists(pid)) << "ended and collected: no zombie";
  // Leaves time for a late on_ended call to arrive, which the next check would then catch.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(ended, 0) << "a helper let go of has not died";
}

// With no device the option is left out altogether; an empty argument would add a line here.
TEST_F(WakeHelperProcess, WithoutADeviceTheCommandLineHasThreeParts) {
  auto helper = spawn();
  ASSERT_TRUE(helper) << helper.error().detail;
  EXPECT_EQ(folder.read("helper-argv"),
            folder.dir().string() + "\n" + (folder.dir() / "keywords.txt").string());
}

TEST_F(WakeHelperProcess, TheFirstLineDecidesTheStart) {
  using ProblemKind = platform::VoiceError::Kind;
  struct Case {
    std::string first;
    std::optional<std::string> error;  // none: it starts
    // The kind for failures that give no reason, so the cases below name one mainly where the
    // reason changes it.
    ProblemKind kind = ProblemKind::helper;
  };
  // Blanks around the line, a carriage return and a version are accepted. A detection is a valid
  // event but not a valid first one, so it fails the start and is quoted in the text. An unknown
  // reason such as "neu" falls back to the helper kind.
  const std::vector<Case> cases = {
      {"  {\"type\":\"ready\"}\r\n", std::nullopt},
      {"{\"type\":\"ready\",\"version\":2}\n", std::nullopt},
      {"{\"type\":\"error\",\"message\":\"kein Modell\"}\n",
       "Wake-Word-Hilfsprozess konnte nicht laden: Error { message: \"kein Modell\" }"},
      {"{\"type\":\"wake_detected\",\"keyword\":\"jarvis\"}\n",
       "Wake-Word-Hilfsprozess konnte nicht laden: WakeDetected { keyword: \"jarvis\" }"},
      {"\xff\n", "Wake-Word-Hilfsprozess antwortet nicht: stream did not contain valid UTF-8"},
      // The microphone's reasons become the error's kind; the text stays the start's.
      {"{\"type\":\"error\",\"message\":\"Kein Mikrofon gefunden\",\"reason\":\"no_microphone\"}\n",
       "Wake-Word-Hilfsprozess konnte nicht laden: Error { message: \"Kein Mikrofon gefunden\" }",
       ProblemKind::no_microphone},
      {"{\"type\":\"error\",\"message\":\"Kein Audiodienst\",\"reason\":\"no_audio_service\"}\n",
       "Wake-Word-Hilfsprozess konnte nicht laden: Error { message: \"Kein Audiodienst\" }",
       ProblemKind::no_audio_service},
      {"{\"type\":\"error\",\"message\":\"x\",\"reason\":\"neu\"}\n",
       "Wake-Word-Hilfsprozess konnte nicht laden: Error { message: \"x\" }", ProblemKind::helper},
  };
  for (const Case& c : cases) {
    // Written before the start, because the handshake takes the helper's first line. The helper of
    // the previous pass is released by then, at the end of its block.
    folder.write("first", c.first);
    auto helper = spawn();
    if (c.error) {
      ASSERT_FALSE(helper) << c.first;
      EXPECT_EQ(helper.error().detail, *c.error);
      EXPECT_EQ(helper.error().kind, c.kind) << c.first;
    } else {
      // The streamed error() is evaluated only if the check fails, so it is not asked of a result
      // that holds a helper.
      EXPECT_TRUE(helper) << c.first << helper.error().detail;
    }
  }
  // An empty line is still an answer, so it counts as a failed load and not as a helper that
  // ended. Just the start of the text is compared; what follows is left open.
  folder.write("first", "\n");
  auto empty = spawn();
  ASSERT_FALSE(empty);
  EXPECT_TRUE(empty.error().detail.starts_with("Wake-Word-Hilfsprozess konnte nicht laden: "))
      << empty.error().detail;
}

// The error output is passed on unchanged, including its final line break.
TEST_F(WakeHelperProcess, AHelperThatEndsAtOnceReportsItsErrorOutputExactly) {
  folder.write("stderr", "Mikrofon belegt\n");
  auto helper = spawn();
  ASSERT_FALSE(helper);
  EXPECT_EQ(helper.error().detail,
            "Wake-Word-Hilfsprozess wurde sofort beendet: Mikrofon belegt\n");

  // The callbacks can stay empty, as the missing program is reported before there is a helper to
  // call them.
  auto missing = platform::spawn_wake_helper(folder.dir() / "nope", folder.dir(),
                                             folder.dir() / "keywords.txt", std::nullopt, {});
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().detail,
            "Wake-Word-Hilfsprozess nicht gefunden unter " + (folder.dir() / "nope").string());
}

TEST_F(WakeHelperProcess, HandsOnDetectionsDropsTheRestAndTellsWhenItDied) {
  auto helper = spawn();
  ASSERT_TRUE(helper) << helper.error().detail;
  // Six lines, of which two are detections with a keyword. The others must neither reach on_wake
  // nor stop the reading, and the blanks around the last one do no harm.
  folder.say(
      "{\"keyword\":\"hey jarvis\",\"type\":\"wake_detected\"}\n"
      "{\"type\":\"wake_detected\"}\n"
      "{\"type\":\"ready\"}\n"
      "kein JSON\n"
      "{\"type\":\"error\",\"message\":\"leise\"}\n"
      "  {\"type\":\"wake_detected\",\"keyword\":\"alexa\"}  \n");
  // The error line stands before the second detection, so once both keywords are in, "leise" has
  // been read as well and the kill below cannot overtake it.
  ASSERT_TRUE(wait([&] { return keywords.size() == 2; }));
  EXPECT_EQ(keywords, (std::vector<std::string>{"hey jarvis", "alexa"}));

  ::kill(folder.pid(), SIGKILL);
  EXPECT_TRUE(wait([&] { return ended == 1; })) << "the end of its output is reported once";
  // The message came without a reason, hence the helper kind.
  EXPECT_EQ(last_problem, (platform::VoiceError{platform::VoiceError::Kind::helper, "leise"}));
}

TEST_F(WakeHelperProcess, TellsTheLastProblemItNamedBeforeItEnded) {
  auto helper = spawn();
  ASSERT_TRUE(helper) << helper.error().detail;
  folder.say(
      "{\"type\":\"error\",\"message\":\"Die Aufnahme ist abgebrochen.\","
      "\"reason\":\"audio_device\"}\n");
  // An error line triggers no callback a test could wait for, so a pause gives it time to be read
  // before the kill.
  std::this_thread::sleep_for(100ms);
  ::kill(folder.pid(), SIGKILL);
  ASSERT_TRUE(wait([&] { return ended == 1; }));
  // The reason named in the line becomes the kind, and its message is handed over without any
  // prefix, unlike at the start.
  EXPECT_EQ(last_problem, (platform::VoiceError{platform::VoiceError::Kind::audio_device,
                                                "Die Aufnahme ist abgebrochen."}));
}

}  // namespace
}  // namespace mirevast::testing
