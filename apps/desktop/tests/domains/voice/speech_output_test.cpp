// Speech output end to end on a private sound server: the system voice speaks sentence by
// sentence into the null sink, the channel hears the progress and the levels, the dialog state
// goes speaking and back, and a stop, a muted volume and a missing device end it as they should.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "db/pool.hpp"
#include "domains/voice/voice_service.hpp"
#include "platform/linux/espeak_system_voices.hpp"
#include "platform/linux/pulse_audio_host.hpp"
#include "support/child_process.hpp"
#include "support/test_database.hpp"
#include "support/test_sound_server.hpp"
#include "support/voice_harness.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

// What the loudspeaker's monitor heard while this lived: 16-bit mono at 16 kHz.
class MonitorRecording {
 public:
  // Starts parec first and the reader second, because the reader needs the pipe's descriptor from
  // program_. Recording begins here, so a test creates this object before it speaks.
  explicit MonitorRecording(const TestSoundServer& sound) {
    program_ = spawn_child({"parec", "--server=" + sound.address(), "-d", "testspk.monitor",
                            "--raw", "--format=s16le", "--rate=16000", "--channels=1"},
                           current_environment(),
                           {.capture_stdout = true, .quiet_stderr = true, .end_with_parent = true});
    // The thread starts in the constructor's body and not in the initializer list: it appends to
    // bytes_, which is declared after reader_ and would not exist yet.
    reader_ = std::thread([this] {
      char buffer[4096];
      for (;;) {
        const ssize_t got = ::read(program_.stdout_fd, buffer, sizeof buffer);
        // Zero is the end of the pipe once parec is gone, negative is a read error; either one
        // ends the thread and lets stop() join it.
        if (got <= 0) {
          return;
        }
        bytes_.append(buffer, static_cast<std::size_t>(got));
      }
    });
  }
  ~MonitorRecording() { stop(); }

  // The loudest sample heard, 0 to 1.
  float loudest() {
    // Ends the recording before looking at it. After the join no other thread touches bytes_, so
    // it needs no lock, but sound played later is no longer heard.
    stop();
    float peak = 0;
    // Walks in steps of two bytes and leaves out an odd last byte, which a recording cut off in
    // the middle of a sample can have.
    for (std::size_t at = 0; at + 1 < bytes_.size(); at += 2) {
      std::int16_t sample = 0;
      std::memcpy(&sample, bytes_.data() + at, 2);
      // The cast to float comes before abs, so the lowest sample, -32768, gives exactly 1.0 where
      // a 16-bit result could not hold its magnitude. The 0.05 the tests ask for is a sample of
      // about 1638.
      peak = std::max(peak, std::abs(static_cast<float>(sample)) / 32768.0F);
    }
    return peak;
  }

 private:
  // The order matters: ending parec gives the reader its end of file, the join waits for the last
  // bytes, and the descriptor is closed last so that the thread never reads from a closed or
  // reused one.
  void stop() {
    if (program_.pid > 0) {
      ::kill(program_.pid, SIGTERM);
      ::waitpid(program_.pid, nullptr, 0);
      // Marks the recording as ended, so the destructor does nothing more after loudest() has
      // already stopped it.
      program_.pid = -1;
      reader_.join();
      ::close(program_.stdout_fd);
    }
  }

  SpawnedProgram program_;
  std::thread reader_;
  // Written by the reader thread alone until stop() has joined it.
  std::string bytes_;
};

class SpeechOutput : public VoiceTest {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so the bodies can rely on sound holding a
    // server.
    if (!TestSoundServer::installed()) {
      GTEST_SKIP() << "pulseaudio is not installed (scripts/setup installs it)";
    }
    sound.emplace();
    runtime::AppState& state = harness.state();
    voice::VoicePlatform& platform = voice::voice_platform(state);
    // Replaces the harness's audio with a real PulseAudio client on the private server. The server
    // has to be started before this, since its address is needed here.
    platform.audio = std::make_shared<platform::PulseAudioHost>("Mirevast", sound->address());
    platform.system_voices = std::make_shared<platform::EspeakSystemVoices>();
    auto opened = db::Pool::open(db.path(), std::nullopt);
    ASSERT_TRUE(opened) << opened.error().message;
    state.pool = *opened;
  }

  // Reads the stored settings, overwrites the given keys and saves the whole object, so a test
  // that sets the volume to 0 leaves the other settings as they were.
  void save_tts(const Json& changes) {
    Json tts = harness.call("get_tts_settings");
    tts.update(changes);
    ASSERT_EQ(harness.text("save_tts_settings", {{"settings", tts}}), "null");
  }

  // The messages without the levels.
  std::vector<std::string> progress(const std::string& channel = "one") {
    std::vector<std::string> out;
    for (const std::string& line : channels.at(channel)->lines()) {
      if (Json::parse(line)["type"] != "amplitude") {
        out.push_back(line);
      }
    }
    return out;
  }

  std::vector<float> amplitudes(const std::string& channel = "one") {
    std::vector<float> out;
    for (const std::string& line : channels.at(channel)->lines()) {
      const Json message = Json::parse(line);
      if (message["type"] == "amplitude") {
        out.push_back(message["level"].get<float>());
      }
    }
    return out;
  }

  // Playback takes as long as the speech itself, hence the generous 30 seconds. The future is
  // emptied by this, so it is called once per command.
  static Json answer(std::future<commands::Outcome>& call) {
    EXPECT_EQ(call.wait_for(30s), std::future_status::ready);
    const commands::Outcome outcome = call.get();
    return outcome ? *outcome : outcome.error().value;
  }

  // Optional because the server can be started only after SetUp has found it installed.
  std::optional<TestSoundServer> sound;
  TestDatabase db{migrated_template()};
};

TEST_F(SpeechOutput, SpeaksEachSentenceIntoTheLoudspeaker) {
  // Listening starts before the command, so the first sentence is on the recording too.
  MonitorRecording heard(*sound);
  auto call = start("speak_text", {{"text", "Hallo. Wie geht's?\nGut"}});
  EXPECT_EQ(answer(call), Json(nullptr));
  EXPECT_EQ(progress(), (std::vector<std::string>{
                            R"({"type":"synthesizing"})",
                            R"({"type":"speaking","sentence":"Hallo."})",
                            R"({"type":"speaking","sentence":"Wie geht's?"})",
                            R"({"type":"speaking","sentence":"Gut"})",
                            R"({"type":"done"})",
                        }));
  const std::vector<float> levels = amplitudes();
  ASSERT_GT(levels.size(), 5u) << "about twelve a second while it speaks";
  EXPECT_TRUE(std::all_of(levels.begin(), levels.end(), [](float l) { return l >= 0 && l <= 1; }));
  EXPECT_GT(*std::max_element(levels.begin(), levels.end()), 0.05F);
  // The dialog state changes once for the whole answer, not once for each of the three sentences.
  EXPECT_EQ(applied_states(), (std::vector<std::string>{"speaking", "armed"}));
  // Asked only after the answer has arrived, because loudest() stops the recording.
  EXPECT_GT(heard.loudest(), 0.05F) << "the null sink's monitor heard the voice";

  // A later output device does not move the open output; stopping with nothing spoken is quiet.
  save_tts({{"outputDevice", "Nope"}});
  auto again = start("speak_text", {{"text", "Noch einmal."}}, "two");
  EXPECT_EQ(answer(again), Json(nullptr));
  EXPECT_EQ(progress("two").back(), R"({"type":"done"})");
  EXPECT_EQ(harness.text("stop_speaking"), "null");
}

TEST_F(SpeechOutput, AStopInTheSecondSentenceCancelsTheRest) {
  auto call = start("speak_text", {{"text",
                                    "Hallo. Das ist der zweite Satz, der etwas länger "
                                    "dauert. Und hier kommt noch ein dritter Satz."}});
  ASSERT_TRUE(channels.at("one")->wait_for("speaking"));
  std::this_thread::sleep_for(900ms);  // the first sentence has been heard
  EXPECT_EQ(harness.text("stop_speaking"), "null");
  // The clock starts when the stop has returned, so the two seconds cover only the way from there
  // to the command's answer. Playing the two remaining sentences to their end would take longer.
  const auto stopped = Clock::now();
  // A cancelled answer is null just like a finished one; the last message on the channel is what
  // tells them apart.
  EXPECT_EQ(answer(call), Json(nullptr));
  EXPECT_LT(Clock::now() - stopped, 2s) << "the queued sentences are dropped, not played";
  EXPECT_EQ(progress().back(), R"({"type":"cancelled"})");
  EXPECT_EQ(applied_states(), (std::vector<std::string>{"speaking", "armed"}));

  // The player is paused by the stop; the next answer plays again.
  auto next = start("speak_text", {{"text", "Weiter."}}, "two");
  EXPECT_EQ(answer(next), Json(nullptr));
  EXPECT_EQ(progress("two").back(), R"({"type":"done"})");
  // A done message alone proves little, since blank text gets one too. Levels show that samples
  // really went through the player again.
  EXPECT_FALSE(amplitudes("two").empty());
}

TEST_F(SpeechOutput, NothingToSayOrMutedEndsAtOnce) {
  auto blank = start("speak_text", {{"text", "  \n "}});
  EXPECT_EQ(answer(blank), Json(nullptr));
  EXPECT_EQ(channels.at("one")->lines(), std::vector<std::string>{R"({"type":"done"})"});

  // Muted speech takes the same short way as blank text: one done message, without synthesizing
  // before it.
  save_tts({{"volume", 0.0}});
  auto muted = start("speak_text", {{"text", "Hallo."}}, "two");
  EXPECT_EQ(answer(muted), Json(nullptr));
  EXPECT_EQ(channels.at("two")->lines(), std::vector<std::string>{R"({"type":"done"})"});
  EXPECT_TRUE(applied_states().empty()) << "no dialog state for what is not spoken";
  EXPECT_EQ(voice::voice_runtime(harness.state()).player, nullptr) << "no output was opened";
}

TEST_F(SpeechOutput, AnUnknownOutputDeviceIsAnAudioDeviceError) {
  // The name must match exactly: a different letter case is another device.
  for (const std::string name : {"Nope", "testlautsprecher"}) {
    save_tts({{"outputDevice", name}});
    auto call = start("speak_text", {{"text", "Hallo."}}, name);
    const std::string message = "Ausgabegerät „" + name + "“ nicht gefunden.";
    EXPECT_EQ(answer(call), (Json{{"message", message}}));
    const Json error{{"type", "error"}, {"kind", "audio_device"}, {"message", message}};
    // The error is the only line. No synthesizing message precedes it, so the device is checked
    // before any sentence is announced.
    EXPECT_EQ(channels.at(name)->lines(), std::vector<std::string>{error.dump()});
  }
  EXPECT_TRUE(applied_states().empty());
}

// Without a voice service a customer voice is one of this PC's own, into the loudspeaker; one
// the PC lacks is named as not installed, before any output opens.
TEST_F(SpeechOutput, ACustomerVoiceWithoutAServiceIsThisPcsOwn) {
  // The chosen voice is read from the settings table when speaking starts, so the row has to be
  // there before the command.
  db.exec("INSERT INTO settings (key, value) VALUES ('ai_identity_voice_id', 'female_2')");
  MonitorRecording heard(*sound);
  auto call = start("speak_text", {{"text", "Hallo."}});
  EXPECT_EQ(answer(call), Json(nullptr));
  EXPECT_EQ(progress().back(), R"({"type":"done"})");
  EXPECT_GT(heard.loudest(), 0.05F);

  // Taking the system voices away makes the same stored choice one that this PC lacks. The kind is
  // then model_unavailable, not audio_device, as the loudspeaker is not at fault.
  voice::voice_platform(harness.state()).system_voices.reset();
  auto lacking = start("speak_text", {{"text", "Hallo."}}, "two");
  const std::string message =
      "Die gewählte Stimme ist auf diesem Gerät nicht installiert. Wähle unter Einstellungen → "
      "KI-Assistent eine andere Stimme.";
  EXPECT_EQ(answer(lacking), (Json{{"message", message}}));
  const Json error{{"type", "error"}, {"kind", "model_unavailable"}, {"message", message}};
  EXPECT_EQ(channels.at("two")->lines(), std::vector<std::string>{error.dump()});
}

// No sound server at all: the page reads German, and the server's own words go to the log.
TEST_F(SpeechOutput, WithoutAnAudioServiceTheAnswerSaysSoInGerman) {
  // Replaces the host that SetUp connected to the private server with one whose socket path does
  // not exist, so the connection itself fails.
  voice::voice_platform(harness.state()).audio =
      std::make_shared<platform::PulseAudioHost>("Mirevast", "unix:/nonexistent/mirevast/native");
  auto call = start("speak_text", {{"text", "Hallo."}});
  const std::string message =
      "Kein Audiodienst: PipeWire oder PulseAudio antwortet nicht. Melde dich ab und wieder an "
      "oder starte den PC neu.";
  EXPECT_EQ(answer(call), (Json{{"message", message}}));
  const Json error{{"type", "error"}, {"kind", "audio_device"}, {"message", message}};
  EXPECT_EQ(channels.at("one")->lines(), std::vector<std::string>{error.dump()});
}

}  // namespace
}  // namespace mirevast::testing
