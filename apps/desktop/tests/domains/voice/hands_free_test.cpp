// The hands-free dialog over the fake wake-word helper, the scripted microphone and a real
// settings database: the listener follows the stored switch, a missing model or a dead helper
// frees it, a heard wake word is answered by the dialog state it finds, speech is interrupted
// as the barge-in mode says, and the follow-up window listens once more.

#include <gtest/gtest.h>

#include <signal.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include "db/pool.hpp"
#include "domains/voice/barge_in_monitor.hpp"
#include "domains/voice/follow_up_listening.hpp"
#include "domains/voice/voice_service.hpp"
#include "domains/voice/wake/wake_listener.hpp"
#include "domains/voice/wake/wake_toggle.hpp"
#include "domains/voice/wake/wake_tone.hpp"
#include "platform/linux/espeak_system_voices.hpp"
#include "platform/linux/wake_helper_process.hpp"
#include "support/fake_wake_folder.hpp"
#include "support/test_database.hpp"
#include "support/test_sound_server.hpp"
#include "support/voice_harness.hpp"
#include "support/wake_models.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;
using voice::VoiceDialogState;

// Ends in a newline because it is handed to the helper as one whole line to say. The three
// commands below have none: they are searched for in what the helper read, and a comparison of the
// full input adds the newlines itself.
constexpr const char* kWake = "{\"type\":\"wake_detected\",\"keyword\":\"hey jarvis\"}\n";
constexpr const char* kPause = R"({"type":"pause"})";
constexpr const char* kResume = R"({"type":"resume"})";
constexpr const char* kShutdown = R"({"type":"shutdown"})";

// db and wake are built before the constructor body runs, so the body can open the database by its
// path. The destructor body runs before either is destroyed, so the listener stops while its
// folder and its database still exist.
class HandsFree : public VoiceTest {
 protected:
  // Failures are reported with EXPECT because the ASSERT macros return from the function, which a
  // constructor does not allow.
  HandsFree() {
    runtime::AppState& state = harness.state();
    auto opened = db::Pool::open(db.path(), std::nullopt);
    EXPECT_TRUE(opened) << opened.error().message;
    state.pool = *opened;
    voice::voice_platform(state).wake_launcher = fake_wake_launcher();
    // One loudspeaker, made the default by its index in this list. Speech and the acknowledgment
    // tone both play into it.
    host->outputs = {{"Lautsprecher", {22'050, 1}}};
    host->default_output = 0;
    latest.clear();  // the turns report as events
  }
  ~HandsFree() override { voice::stop_wake_listener(harness.state()); }

  // Reads the whole section, overwrites just the given keys and saves it back, so {"bargeInMode":
  // "manual"} leaves the switch, the device and the rest as they were. The ASSERT leaves this
  // helper, not the test that called it.
  void save_wake(const Json& changes) {
    Json section = harness.call("get_wake_word_settings");
    section.update(changes);
    ASSERT_EQ(harness.text("save_wake_word_settings", {{"settings", section}}), "null");
  }

  // Saves the wake word on and waits until its helper runs.
  void start_listener(const Json& changes = Json::object()) {
    // The switch is set after the copy, so it is on whatever the caller passed.
    Json on = changes;
    on["enabled"] = true;
    save_wake(on);
    // The save's answer is not taken as proof of a running helper, so the runtime is polled for
    // it.
    ASSERT_TRUE(wait_until(
        [&] { return voice::wake_listener_running(voice::voice_runtime(harness.state())); }));
  }

  // Goes past the settings command to the row itself, so a test sees what was persisted. The key
  // is put into the SQL as it stands and has to be a plain literal.
  std::string stored(const std::string& key) {
    return db.text("SELECT value FROM settings WHERE key = '" + key + "'");
  }

  // The condition is tested before the clock, so it runs at least once and once more after the
  // last sleep. The result has to be checked by the caller: running out of time gives false and
  // fails nothing here.
  static bool wait_until(const std::function<bool()>& done,
                         std::chrono::milliseconds within = 10s) {
    const auto deadline = Clock::now() + within;
    while (!done()) {
      if (Clock::now() > deadline) {
        return false;
      }
      std::this_thread::sleep_for(5ms);
    }
    return true;
  }

  // Levels come with the audio chunks, so their number depends on how much a test feeds. Without
  // them the remaining messages can be compared exactly, in order and as raw text.
  std::vector<std::string> voice_events_without_levels() {
    std::vector<std::string> out;
    for (const std::string& text : events->payloads("voice-event")) {
      if (Json::parse(text)["type"] != "level") {
        out.push_back(text);
      }
    }
    return out;
  }

  // Walks the dialog state step by step, since a transition is accepted from certain states only.
  // The result of a step is dropped, so the path has to be one that is allowed from the current
  // state.
  void set_state(std::initializer_list<VoiceDialogState> path) {
    for (const VoiceDialogState next : path) {
      voice::transition_voice_state(voice::dialog_state_cell(harness.state()), next);
    }
  }

  TestDatabase db{migrated_template()};
  FakeWakeFolder wake{profile.data_dir() / "models" / "wake"};
};

TEST_F(HandsFree, TheListenerFollowsTheSavedSwitch) {
  wake.add_model();
  start_listener({{"inputDevice", "TestMikrofon"}});
  // The helper's arguments, one to a line and with no newline at the end: model folder, keywords
  // file, then the device option and its value.
  EXPECT_EQ(wake.read("helper-argv"), wake.dir().string() + "\n" +
                                          (wake.dir() / "keywords.txt").string() +
                                          "\n--device\nTestMikrofon");
  // The process id stands for the helper's identity: the same number after the next save means it
  // was not restarted.
  const int pid = wake.pid();

  // Saved on again with another device: the running helper keeps its own.
  save_wake({{"inputDevice", "Anderes"}});
  // That nothing happens cannot be polled for, so a wrong restart gets 100 ms to show itself
  // before the ids are compared.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(wake.pid(), pid);

  save_wake({{"enabled", false}});
  // Checked without waiting: once the save has answered, the listener has to count as stopped. The
  // helper's own exit may take longer and is polled for below.
  EXPECT_FALSE(voice::wake_listener_running(voice::voice_runtime(harness.state())));
  EXPECT_TRUE(wake.wait_until_read(kShutdown));
  EXPECT_TRUE(wait_until([&] { return !process_exists(pid); })) << "no process, no zombie";
}

// Two toggles from the unset switch: the first stores "true" and starts the helper, the second
// stores "false" and stops it. No microphone was saved, so the arguments end after the keywords
// file, without a device option.
TEST_F(HandsFree, TheTrayTogglesTheStoredSwitchAndTheListener) {
  wake.add_model();
  voice::run_wake_word_toggle(harness.state());
  EXPECT_EQ(stored("wake_enabled"), "true");
  ASSERT_TRUE(wait_until(
      [&] { return voice::wake_listener_running(voice::voice_runtime(harness.state())); }));
  EXPECT_EQ(wake.read("helper-argv"),
            wake.dir().string() + "\n" + (wake.dir() / "keywords.txt").string());
  voice::run_wake_word_toggle(harness.state());
  EXPECT_EQ(stored("wake_enabled"), "false");
  EXPECT_FALSE(voice::wake_listener_running(voice::voice_runtime(harness.state())));
}

TEST_F(HandsFree, AMissingModelFileSwitchesTheStoredSettingOff) {
  // Either file alone is too little. The folder is emptied for each round, otherwise the second
  // one would find both files.
  for (const std::string present : {"keywords.txt", "encoder.onnx"}) {
    std::filesystem::remove_all(wake.dir());
    std::filesystem::create_directories(wake.dir());
    wake.write(present, "x");
    // The other four values are chosen to be recognizable, so the comparison below proves that
    // switching off changes "enabled" and nothing else. 2.5 has an exact binary form and comes
    // back equal.
    save_wake({{"enabled", true},
               {"inputDevice", "Mikro"},
               {"acknowledgment", "both"},
               {"followUpTimeoutSecs", 2.5},
               {"bargeInMode", "natural"}});
    ASSERT_TRUE(wait_until([&] { return stored("wake_enabled") == "false"; })) << present;
    EXPECT_EQ(harness.call("get_wake_word_settings"), (Json{{"enabled", false},
                                                            {"inputDevice", "Mikro"},
                                                            {"acknowledgment", "both"},
                                                            {"followUpTimeoutSecs", 2.5},
                                                            {"bargeInMode", "natural"}}));
    // A helper that had run would have left its arguments in this file.
    EXPECT_FALSE(std::filesystem::exists(wake.dir() / "helper-argv")) << "no helper started";
  }
}

// SIGKILL cannot be caught, so the helper sends no farewell and the listener has to notice the end
// by itself. Nothing is saved between the death and the next start.
TEST_F(HandsFree, AHelperThatDiedFreesTheListenerForTheNextStart) {
  wake.add_model();
  start_listener();
  const int first = wake.pid();
  ::kill(first, SIGKILL);
  ASSERT_TRUE(wait_until(
      [&] { return !voice::wake_listener_running(voice::voice_runtime(harness.state())); }));
  // Without this the wait for the pid file below would be satisfied by the dead helper's, and the
  // comparison would read the old id.
  std::filesystem::remove(wake.dir() / "helper-pid");
  start_listener();
  ASSERT_TRUE(wake.wait_for("helper-pid"));
  EXPECT_NE(wake.pid(), first);
}

// What the pages show of the wake word follows the helper: the status and its events.
class WakeListenerStatus : public HandsFree {
 protected:
  // The history of status events, oldest first. status() below asks for the current value instead;
  // the two are checked separately because an event may arrive after the command already answers
  // with the new status.
  std::vector<std::string> statuses() const {
    return events->payloads("voice-wake-status-changed");
  }
  // Compared as dumped text, so the order of the keys counts as well.
  std::string status() { return harness.call("get_wake_word_status").dump(); }
  bool status_becomes(const std::string& expected) {
    return wait_until([&] { return status() == expected; });
  }
};

constexpr const char* kListeningStatus = R"({"state":"listening"})";

TEST_F(WakeListenerStatus, ListensOnlyWhileTheHelperRunsAndSaysWhyNot) {
  EXPECT_EQ(status(), R"({"state":"off"})");
  wake.add_model();
  // A reason given by the helper is passed on, and the detail then holds the saved device name:
  // "USB" when one was chosen, empty when not. An error line without a reason becomes "helper",
  // and there the detail carries the helper's message, wrapped in the text of the load failure.
  const struct {
    const char* name;
    std::string first;   // the helper's first line
    Json changes;        // to the saved section
    std::string status;  // what the listener then says
  } cases[] = {
      {"no microphone",
       R"({"type":"error","message":"Kein Mikrofon gefunden","reason":"no_microphone"})",
       {{"inputDevice", nullptr}},
       R"({"state":"failed","reason":"no_microphone","detail":""})"},
      {"the named microphone is missing",
       R"({"type":"error","message":"Mikrofon \"USB\" wurde nicht gefunden","reason":"no_microphone"})",
       {{"inputDevice", "USB"}},
       R"({"state":"failed","reason":"no_microphone","detail":"USB"})"},
      {"no audio service",
       R"({"type":"error","message":"Kein Audiodienst","reason":"no_audio_service"})",
       {{"inputDevice", nullptr}},
       R"({"state":"failed","reason":"no_audio_service","detail":""})"},
      {"a problem of its own",
       R"({"type":"error","message":"kaputt"})",
       {{"inputDevice", nullptr}},
       R"({"state":"failed","reason":"helper","detail":"Wake-Word-Hilfsprozess konnte nicht laden: Error { message: \"kaputt\" }"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Has to be in the folder before the save, because the save starts the helper that says it.
    wake.write("first", c.first + "\n");
    Json on = c.changes;
    on["enabled"] = true;
    save_wake(on);
    ASSERT_TRUE(status_becomes(c.status)) << status();
    EXPECT_FALSE(voice::wake_listener_running(voice::voice_runtime(harness.state())));
    EXPECT_EQ(stored("wake_enabled"), "true") << "a failed helper leaves the switch alone";
    // The status command may be ahead of the event, so the last event is waited for. The one
    // before it must be "starting", which shows that the failure came straight out of the start.
    ASSERT_TRUE(wait_until([&] { return statuses().back() == c.status; }));
    EXPECT_EQ(statuses()[statuses().size() - 2], R"({"state":"starting"})");
    // Takes the status from "failed" back to "off", so the next case begins with a fresh start.
    save_wake({{"enabled", false}});
    EXPECT_EQ(status(), R"({"state":"off"})");
  }

  // With the prepared error line gone the same helper starts normally, which shows that the
  // earlier failures leave nothing behind.
  std::filesystem::remove(wake.dir() / "first");
  start_listener();
  EXPECT_EQ(status(), kListeningStatus);
  EXPECT_TRUE(wait_until([&] { return statuses().back() == kListeningStatus; }));
}

TEST_F(WakeListenerStatus, AHelperThatStopsHearingEndsTheListeningWithItsReason) {
  wake.add_model();
  start_listener();
  wake.say(R"({"type":"error","message":"Die Aufnahme ist abgebrochen.","reason":"audio_device"})"
           "\n");
  ASSERT_TRUE(wake.wait_for("helper-pid"));
  // Gives the listener time to read the error line before the helper dies. The reason then
  // outlives the process; the second half shows that a death without such a line is told as
  // "ended".
  std::this_thread::sleep_for(100ms);
  ::kill(wake.pid(), SIGKILL);
  ASSERT_TRUE(status_becomes(R"({"state":"failed","reason":"audio_device","detail":""})"))
      << status();
  EXPECT_TRUE(wait_until([&] {
    return statuses().back() == R"({"state":"failed","reason":"audio_device","detail":""})";
  }));

  // Started again, and killed without a word.
  std::filesystem::remove(wake.dir() / "helper-pid");
  start_listener();
  ASSERT_TRUE(wake.wait_for("helper-pid"));
  ::kill(wake.pid(), SIGKILL);
  ASSERT_TRUE(status_becomes(R"({"state":"failed","reason":"ended","detail":""})")) << status();
}

TEST_F(WakeListenerStatus, AMissingModelIsToldOnceTheSwitchIsOff) {
  save_wake({{"enabled", true}});
  // Built with dump() because the detail is the model folder's path, which differs from run to
  // run.
  const std::string failed =
      Json{{"state", "failed"}, {"reason", "model_missing"}, {"detail", wake.dir().string()}}
          .dump();
  // The emptiness check comes first: back() on an empty vector is undefined, and the poll may run
  // before the first event.
  ASSERT_TRUE(wait_until([&] { return !statuses().empty() && statuses().back() == failed; }));
  // Read once, without polling, so it holds only if the switch was stored before the event was
  // sent.
  EXPECT_EQ(stored("wake_enabled"), "false") << "off before the news went out";
}

// The real helper, where it cannot listen: without a microphone on the sound server, and
// without a sound server. What it says reaches the status the pill shows.
TEST_F(WakeListenerStatus, TheRealHelperSaysWhyItCannotListen) {
  if (!wake_models_installed() || !TestSoundServer::installed()) {
    GTEST_SKIP() << "the wake-word scorer's packages or pulseaudio are missing (scripts/setup)";
  }
  install_wake_models(wake.dir());
  // Replaces the fixture's fake launcher and has to be in place before the first save, which
  // starts the helper through it.
  voice::voice_platform(harness.state()).wake_launcher =
      [](const std::filesystem::path& dir, const std::filesystem::path& keywords,
         const std::optional<std::string>& device, platform::WakeCallbacks callbacks) {
        return platform::spawn_wake_helper(kWakeHelperBinary, dir, keywords, device,
                                           std::move(callbacks));
      };
  // The server stays up but loses its microphone, as the module that provides it is unloaded. That
  // separates "no_microphone" from the second case, where nothing answers at the address at all.
  TestSoundServer sound;
  ASSERT_EQ(
      std::system(("pactl -s '" + sound.address() + "' unload-module module-pipe-source").c_str()),
      0);
  const struct {
    std::string server;
    std::string status;
  } cases[] = {
      {sound.address(), R"({"state":"failed","reason":"no_microphone","detail":""})"},
      {"unix:/nonexistent/mirevast/native",
       R"({"state":"failed","reason":"no_audio_service","detail":""})"},
  };
  // The variable is set before the save because a child process takes its environment when it
  // starts. Switching off at the end makes the next round start a new helper with the new address.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.server);
    ::setenv("PULSE_SERVER", c.server.c_str(), 1);
    save_wake({{"enabled", true}, {"inputDevice", nullptr}});
    // A real process is at work here, so it gets 60 s instead of the usual 10.
    EXPECT_TRUE(wait_until([&] { return status() == c.status; }, 60s)) << status();
    save_wake({{"enabled", false}});
  }
  ::unsetenv("PULSE_SERVER");
}

TEST_F(HandsFree, AWakeWordWhileIdleListensUntilSilenceEndsTheTurn) {
  wake.add_model();
  start_listener({{"acknowledgment", "none"}});
  // Taken before the wake word is said, so the measured time can be longer than the wait for
  // speech but not shorter. The bounds of 7.5 s and 11 s leave room around the 8 s.
  const auto heard = Clock::now();
  wake.say(kWake);
  ASSERT_TRUE(host->wait_until_streaming());
  stay_quiet(20);
  // Resuming the helper marks the end of the turn, so the states and events below are read after
  // it.
  ASSERT_TRUE(wait_until(
      [&] { return wake.read("helper-stdin").find(kResume) != std::string::npos; }, 15s));
  const auto took = Clock::now() - heard;
  EXPECT_GT(took, 7500ms) << "8 s for speech to start";
  EXPECT_LT(took, 11s);
  // Compared in full rather than searched: the helper is paused once and resumed once, in this
  // order, so it does not listen while the turn has the microphone.
  EXPECT_EQ(wake.read("helper-stdin"), std::string(kPause) + "\n" + kResume + "\n");
  EXPECT_EQ(applied_states(), (std::vector<std::string>{"wake_detected", "listening", "armed"}));
  EXPECT_EQ(voice_events_without_levels(),
            (std::vector<std::string>{R"({"type":"listening"})", R"({"type":"cancelled"})"}));
  // 20 quiet chunks give 20 levels; with "listening" and "cancelled" that makes 22.
  EXPECT_EQ(events->payloads("voice-event").size(), 22u) << "a level for each chunk";
  EXPECT_TRUE(host->played().empty()) << "no acknowledgment";
}

TEST_F(HandsFree, TheToneAcknowledgesBeforeTheMicrophoneOpens) {
  wake.add_model();
  start_listener({{"acknowledgment", "sound"}});
  wake.say(kWake);
  ASSERT_TRUE(host->wait_until_streaming());
  // Read as soon as the microphone streams, so whatever is in it was played before the microphone
  // opened.
  const std::vector<float> played = host->played();
  float loudest = 0;
  for (const float sample : played) {
    loudest = std::max(loudest, std::abs(sample));
  }
  // More than 0.2 rules out silence, and 0.25 is the peak the tone is held to.
  EXPECT_GT(loudest, 0.2F);
  EXPECT_LE(loudest, 0.25F);
  // Ends the turn at once instead of sitting out the wait for speech.
  EXPECT_EQ(harness.text("cancel_listening"), "null");
  ASSERT_TRUE(wake.wait_until_read(kResume));
  EXPECT_EQ(applied_states(),
            (std::vector<std::string>{"wake_detected", "acknowledging", "listening", "armed"}));

  // 180 ms at 22,050 samples a second are 0.18 × 22,050 = 3,969 samples. The first one is zero, so
  // the tone starts without a jump.
  const std::vector<float> tone = voice::generate_tone(180, 880.0F);
  ASSERT_EQ(tone.size(), 3969u);
  EXPECT_EQ(tone[0], 0.0F);
  EXPECT_TRUE(std::all_of(tone.begin(), tone.end(), [](float x) { return std::abs(x) <= 0.25F; }));
}

TEST_F(HandsFree, AWakeWordIsIgnoredWhileATurnRunsButNotForAStaleState) {
  wake.add_model();
  start_listener({{"acknowledgment", "none"}});
  auto push_to_talk = start("start_listening", {{"sensitivity", 0.3}}, "ptt");
  latest.clear();
  ASSERT_TRUE(channels.at("ptt")->wait_for("listening"));
  // Refused requests are recorded as events too, so an unchanged count means that the wake word
  // did not even ask for a state.
  const std::size_t before = state_events().size();
  wake.say(kWake);
  std::this_thread::sleep_for(300ms);
  EXPECT_EQ(state_events().size(), before) << "no request while push-to-talk listens";
  EXPECT_EQ(harness.text("cancel_listening"), "null");
  // The turn has to be over before the state is forced below; otherwise a running turn would hold
  // it and it would not be stale.
  EXPECT_EQ(push_to_talk.wait_for(10s), std::future_status::ready);

  // A state no running turn holds (an answer that never came) is left behind: the wake word
  // brings the dialog back to armed and listens.
  set_state({VoiceDialogState::listening, VoiceDialogState::speech_detected,
             VoiceDialogState::transcribing, VoiceDialogState::processing});
  // Marks the end of the history so far, forced steps included. What is compared below begins with
  // the "armed" that clears the stale state.
  const std::size_t stale = applied_states().size();
  wake.say(kWake);
  ASSERT_TRUE(host->wait_until_streaming());
  EXPECT_EQ(harness.text("cancel_listening"), "null");
  ASSERT_TRUE(wake.wait_until_read(kResume));
  const std::vector<std::string> applied = applied_states();
  EXPECT_EQ(std::vector<std::string>(applied.begin() + static_cast<long>(stale), applied.end()),
            (std::vector<std::string>{"armed", "wake_detected", "listening", "armed"}));
}

// Speech comes from real espeak voices and plays into the fake loudspeaker. The monitor and the
// model are in place before a test starts the listener, which each does itself because the
// barge-in mode differs.
class Interrupting : public HandsFree {
 protected:
  Interrupting() {
    voice::voice_platform(harness.state()).system_voices =
        std::make_shared<platform::EspeakSystemVoices>();
    voice::install_barge_in_monitor(harness.state());
    wake.add_model();
  }

  // Long enough to be still speaking a second in, though the fake loudspeaker plays fast.
  std::future<commands::Outcome> speak_long_answer() {
    std::string text;
    for (int i = 1; i <= 20; ++i) {
      text += "Das ist der Satz Nummer " + std::to_string(i) + " einer langen Antwort. ";
    }
    auto call = start("speak_text", {{"text", text}}, "speech");
    latest.clear();
    // Returns once speech is reported as running, so a wake word said next meets a speaking
    // dialog.
    EXPECT_TRUE(channels.at("speech")->wait_for("speaking"));
    return call;
  }

  // The last message on the speech channel tells how it ended: "cancelled" when interrupted,
  // "done" when it played through. It is read after the call has answered, when no more are
  // expected.
  std::string speech_end(std::future<commands::Outcome>& call) {
    EXPECT_EQ(call.wait_for(60s), std::future_status::ready);
    return Json::parse(channels.at("speech")->lines().back())["type"];
  }

  // Counts over the whole test, so a second part has to reckon with what the first one left.
  long count_applied(const std::string& state) {
    const auto applied = applied_states();
    return std::count(applied.begin(), applied.end(), state);
  }
};

TEST_F(Interrupting, TheWakeWordInterruptsSpeechUnlessBargeInIsManual) {
  start_listener({{"bargeInMode", "wake_interrupt"}});
  auto answer = speak_long_answer();
  wake.say(kWake);
  ASSERT_TRUE(host->wait_until_streaming());
  EXPECT_EQ(speech_end(answer), "cancelled");
  EXPECT_EQ(harness.text("cancel_listening"), "null");
  ASSERT_TRUE(wake.wait_until_read(kResume));
  const std::vector<std::string> applied = applied_states();
  const auto barge_in = std::find(applied.begin(), applied.end(), "barge_in_detected");
  ASSERT_NE(barge_in, applied.end());
  // The three states have to follow one another directly, which is why a slice is compared and not
  // just their presence.
  EXPECT_EQ(std::vector<std::string>(barge_in, barge_in + 3),
            (std::vector<std::string>{"barge_in_detected", "interrupting", "listening"}));

  // "enabled" stays true through this save, so the helper goes on listening and the mode alone
  // decides. The single barge-in counted at the end is the one from the first half.
  save_wake({{"bargeInMode", "manual"}});
  auto spoken = speak_long_answer();
  wake.say(kWake);
  EXPECT_EQ(speech_end(spoken), "done") << "the speech goes on to its end";
  EXPECT_EQ(count_applied("barge_in_detected"), 1);
}

TEST_F(Interrupting, SpeakingIntoTheMicrophoneInterruptsOnceInNaturalMode) {
  start_listener({{"bargeInMode", "natural"}});
  auto answer = speak_long_answer();
  // The monitor opens the microphone some time after speech begins, and the speech has to last
  // beyond that.
  std::this_thread::sleep_for(1s);
  // This stream is the monitor's, not a turn's. Feeding fails once it is closed, which ends the
  // loop below; at most 100 chunks of 160 samples go in, one second of audio.
  ASSERT_TRUE(host->wait_until_streaming()) << "the monitor listens after its delay";
  // Until the monitor has heard enough and let the microphone go.
  for (int i = 0; i < 100 && host->feed(constant_chunk(160, 1, 0.2F)); ++i) {
  }
  EXPECT_EQ(speech_end(answer), "cancelled");
  // Seeing the pause first makes sure that the stream awaited next belongs to the turn and is not
  // the monitor's old one.
  ASSERT_TRUE(wake.wait_until_read(kPause)) << "the barge-in turn holds the microphone";
  ASSERT_TRUE(host->wait_until_streaming());
  EXPECT_EQ(harness.text("cancel_listening"), "null");
  ASSERT_TRUE(wake.wait_until_read(kResume));
  EXPECT_EQ(count_applied("barge_in_detected"), 1);
  EXPECT_EQ(count_applied("interrupting"), 1);
}

class FollowUp : public HandsFree {
 protected:
  // Writes the rows directly, so no save runs and no listener is started or needed. The timeout is
  // passed as text, just as it is stored.
  void store_wake(bool enabled, const std::string& timeout) {
    db.exec("INSERT OR REPLACE INTO settings (key, value) VALUES ('wake_enabled', '" +
            std::string(enabled ? "true" : "false") + "'), ('wake_follow_up_timeout_secs', '" +
            timeout + "')");
  }
  // Blocks until the window has closed, so a test can time it and read the final states right
  // after it.
  Json follow_up() { return harness.call("start_follow_up_listening"); }
};

TEST_F(FollowUp, IsOffWithoutTheWakeWordOrWithoutATime) {
  // Switched off with a valid time, then switched on with zero and with a negative time. Each asks
  // for "armed" and nothing else, and sends no voice event because no turn begins.
  const std::vector<std::pair<bool, std::string>> off = {{false, "6"}, {true, "0"}, {true, "-1"}};
  for (const auto& [enabled, timeout] : off) {
    const std::size_t before = state_events().size();
    store_wake(enabled, timeout);
    EXPECT_EQ(follow_up(), Json(nullptr));
    ASSERT_EQ(state_events().size(), before + 1) << timeout;
    EXPECT_EQ(Json::parse(state_events().back())["attempted"], "armed");
  }
  EXPECT_TRUE(events->payloads("voice-event").empty());
}

TEST_F(FollowUp, SilenceEndsTheWindowAfterAtLeastASecond) {
  // 0.3 s is below the shortest window and is raised to 1 s.
  store_wake(true, "0.3");
  const auto began = Clock::now();
  EXPECT_EQ(follow_up(), Json(nullptr));
  EXPECT_GE(Clock::now() - began, 1s);
  EXPECT_EQ(applied_states(),
            (std::vector<std::string>{"follow_up_listening", "conversation_idle", "armed"}));
  EXPECT_EQ(voice_events_without_levels(),
            (std::vector<std::string>{R"({"type":"listening"})", R"({"type":"cancelled"})"}));
}

TEST_F(FollowUp, WhilePushToTalkListensItLeavesTheStateAlone) {
  store_wake(true, "6");
  auto push_to_talk = start("start_listening", {{"sensitivity", 0.3}}, "ptt");
  latest.clear();
  ASSERT_TRUE(channels.at("ptt")->wait_for("listening"));
  const std::size_t before = state_events().size();
  EXPECT_EQ(follow_up(), Json(nullptr));
  const std::vector<std::string> after = state_events();
  // A follow-up that went on after the refusal would add further events, such as
  // "conversation_idle" or "armed", and so disturb the running turn's state.
  ASSERT_EQ(after.size(), before + 1) << "only its own refused follow_up_listening";
  EXPECT_EQ(Json::parse(after.back())["attempted"], "follow_up_listening");
  EXPECT_EQ(harness.text("get_voice_dialog_state"), "\"listening\"");
  EXPECT_EQ(harness.text("cancel_listening"), "null");
  EXPECT_EQ(push_to_talk.wait_for(10s), std::future_status::ready);
}

// A follow-up that cannot listen (no speech model, a microphone that will not open) leaves
// follow_up_listening the one way the table allows, so the next follow-up and push-to-talk start
// again; and cancel_listening puts a listening state nobody ends any more to rest.
TEST_F(FollowUp, AFailedFollowUpEndsResting) {
  store_wake(true, "6");
  // The order matters: the first case deletes the model file, so the second writes it again to get
  // past the model check and fail at the microphone.
  const std::vector<std::pair<std::string, std::function<void()>>> failures = {
      {"no model", [&] { std::filesystem::remove(model_file(profile)); }},
      {"busy microphone", [&] {
         std::ofstream(model_file(profile)) << "model";
         use_host(std::make_shared<FakeAudioHost>(std::vector<FakeDevice>{{"Mikro"}}, 0,
                                                  FakeFailures{.open = "Gerät ist belegt"}));
       }}};
  for (const auto& [name, arrange] : failures) {
    SCOPED_TRACE(name);
    arrange();
    // The second attempt shows that the first released the microphone and left a state from which
    // a follow-up can start.
    for (int attempt = 0; attempt < 2; ++attempt) {
      const std::size_t before = applied_states().size();
      EXPECT_EQ(follow_up(), Json(nullptr));
      const std::vector<std::string> applied = applied_states();
      EXPECT_EQ(
          std::vector<std::string>(applied.begin() + static_cast<long>(before), applied.end()),
          (std::vector<std::string>{"follow_up_listening", "conversation_idle", "armed"}));
      EXPECT_EQ(harness.text("get_voice_dialog_state"), "\"armed\"");
    }
  }

  // Every path begins at "armed", where the cancel of the one before has put the state.
  for (const auto& stuck : std::vector<std::vector<VoiceDialogState>>{
           {VoiceDialogState::follow_up_listening},
           {VoiceDialogState::follow_up_listening, VoiceDialogState::speech_detected},
           {VoiceDialogState::listening}}) {
    for (const VoiceDialogState next : stuck) {
      voice::transition_voice_state(voice::dialog_state_cell(harness.state()), next);
    }
    EXPECT_EQ(harness.text("cancel_listening"), "null");
    EXPECT_EQ(harness.text("get_voice_dialog_state"), "\"armed\"");
  }
  set_state({VoiceDialogState::speaking});
  EXPECT_EQ(harness.text("cancel_listening"), "null");
  EXPECT_EQ(harness.text("get_voice_dialog_state"), "\"speaking\"") << "not a listening state";
}

TEST(FollowUpWindow, IsTheSettingAtLeastOneSecondAndAtMostADay) {
  // NaN fails every comparison and still has to give the minimum; infinity is cut to 24 × 3,600 ×
  // 1,000 = 86,400,000 ms. Both need their limit before the conversion, as neither has an integer
  // value.
  const std::vector<std::pair<float, std::chrono::milliseconds>> cases = {
      {0.3F, 1000ms}, {2.5F, 2500ms}, {6.0F, 6000ms}, {NAN, 1000ms}, {INFINITY, 86'400'000ms}};
  for (const auto& [secs, window] : cases) {
    EXPECT_EQ(voice::follow_up_window(secs), window) << secs;
  }
}

TEST(BargeInMonitor, RaisesTheSensitivityUpToOne) {
  // 0.3 is doubled to 0.6; 0.8 would become 1.6 and is held at 1.0.
  EXPECT_FLOAT_EQ(voice::monitor_sensitivity(0.3F), 0.6F);
  EXPECT_FLOAT_EQ(voice::monitor_sensitivity(0.8F), 1.0F);
}

}  // namespace
}  // namespace mirevast::testing
