// Push-to-talk through the command table: the messages and dialog states of each way a turn
// can end, its failures before it begins, and one microphone user at a time.

#include <gtest/gtest.h>

#include <fstream>

#include "domains/voice/listening_turn.hpp"
#include "domains/voice/voice_service.hpp"
#include "support/voice_harness.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

// The arguments of an ordinary start; the cases about a missing or unknown microphone build their
// own.
const Json kMikro = {{"deviceName", "Mikro"}, {"sensitivity", 0.3}};
// Whole messages, compared as text, so a change in key order or an added field shows up as a
// failure.
constexpr const char* kListening = R"({"type":"listening"})";
constexpr const char* kSpeech = R"({"type":"speech_detected"})";
constexpr const char* kProcessing = R"({"type":"processing"})";
// The full sentence the user sees, with the path the app expects the model at. A change of wording
// in the app has to be made here too.
std::string offline_text(const std::filesystem::path& model) {
  return "Für die Offline-Spracherkennung fehlt das Sprachmodell. Lege ein whisper.cpp-Modell im "
         "ggml-Format (etwa ggml-small.bin) als " +
         model.string() + " ab.";
}

// For a model that is there but does not load. The loader's own message is not part of it; the
// text points to the log for that.
std::string unloadable_text(const std::filesystem::path& model) {
  return "Das Sprachmodell " + model.string() +
         " lässt sich nicht laden. Es muss ein whisper.cpp-Modell im ggml-Format (etwa "
         "ggml-small.bin) sein; ersetze eine beschädigte Datei. Den genauen Grund nennt das "
         "Protokoll.";
}

class ListeningTurn : public VoiceTest {
 protected:
  // Starts push-to-talk on "Mikro" and waits until its microphone runs.
  std::future<commands::Outcome> listen(const std::string& channel = "one") {
    auto turn = start("start_listening", kMikro, channel);
    // Both waits are needed: the first makes sure that fed audio reaches an open stream, the
    // second that the turn has reported itself before a test goes on.
    EXPECT_TRUE(host->wait_until_streaming());
    EXPECT_TRUE(channels.at(channel)->wait_for("listening"));
    return turn;
  }

  // Gives the answer or the error as one JSON value, so a test compares with null for success or
  // with {"message": ...} for a refusal. It takes the result out of the future and can be called
  // once per turn.
  Json finished(std::future<commands::Outcome>& turn) {
    EXPECT_EQ(turn.wait_for(10s), std::future_status::ready);
    const commands::Outcome outcome = turn.get();
    return outcome ? *outcome : outcome.error().value;
  }

  std::string current_state() { return harness.text("get_voice_dialog_state"); }

  // The stop handle is what reserves the microphone. It is set before "listening" is sent, so this
  // sees a turn that is still starting. Turns change it on other threads, hence the lock.
  bool microphone_reserved() {
    const std::lock_guard lock(voice::voice_runtime(harness.state()).mutex);
    return voice::voice_runtime(harness.state()).listening_stop.has_value();
  }
};

TEST_F(ListeningTurn, SpeechThenStopGivesPartialAndFinalTranscripts) {
  auto turn = listen();
  stay_quiet(5);
  // 60 chunks of 160 samples are 9,600 samples.
  speak(60);  // 0.6 s: more than the 8,000 samples a transcription needs
  ASSERT_TRUE(channels["one"]->wait_for("partial_transcript", 3s));
  EXPECT_EQ(harness.text("stop_listening"), "null");
  EXPECT_EQ(finished(turn), Json(nullptr));

  const auto& channel = *channels["one"];
  EXPECT_EQ(channel.without_levels(),
            (std::vector<std::string>{
                kListening, kSpeech, R"({"type":"partial_transcript","text":"Hallo Welt"})",
                kProcessing, R"({"type":"final_transcript","text":"Hallo Welt"})"}));
  // One level for each chunk fed: 5 quiet and 60 spoken.
  EXPECT_EQ(channel.levels().size(), 65u);
  EXPECT_GE(*channel.first("partial_transcript") - *channel.first("listening"),
            voice::kPartialPeriod);
  // A turn with text ends in "processing" and not in "armed", since the transcript still awaits
  // its answer.
  EXPECT_EQ(applied_states(), (std::vector<std::string>{"listening", "speech_detected",
                                                        "transcribing", "processing"}));
  // Both transcriptions heard the speech since it started, in German.
  const auto calls = transcriber->calls();
  // The first call is the partial transcript, the second the final one. The second got 60 × 160 =
  // 9,600 samples, so the 5 quiet chunks before the speech were left out.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1], (std::pair<std::size_t, std::string>{60 * 160, "de"}));
  EXPECT_EQ(harness.text("stop_listening"), "null") << "the slot is empty again";
}

TEST_F(ListeningTurn, EveryShortEndGoesBackToArmed) {
  // 40 chunks are 6,400 samples, under the 8,000 needed, so stopping gives an empty transcript. 60
  // chunks would be enough, but cancelling drops them. None of the cases reaches "transcribing".
  const struct {
    const char* name;
    std::size_t speech_chunks;
    const char* ending;  // the command that ends the turn
    const char* last;    // its last message
    std::vector<std::string> states;
  } cases[] = {
      {"stop before speech",
       0,
       "stop_listening",
       R"({"type":"final_transcript","text":""})",
       {"listening", "armed"}},
      {"too little speech",
       40,
       "stop_listening",
       R"({"type":"final_transcript","text":""})",
       {"listening", "speech_detected", "armed"}},
      {"cancel after speech",
       60,
       "cancel_listening",
       R"({"type":"cancelled"})",
       {"listening", "speech_detected", "armed"}},
      {"cancel before speech",
       0,
       "cancel_listening",
       R"({"type":"cancelled"})",
       {"listening", "armed"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Set directly instead of by a transition, so the reset adds no event to the history.
    voice::dialog_state_cell(harness.state()).value = voice::VoiceDialogState::armed;
    auto turn = listen(c.name);
    speak(c.speech_chunks);
    EXPECT_EQ(harness.text(c.ending), "null");
    EXPECT_EQ(finished(turn), Json(nullptr));
    EXPECT_EQ(channels[c.name]->lines().back(), c.last);
    EXPECT_EQ(current_state(), "\"armed\"");
    std::vector<std::string> states = applied_states();
    // The history grows over all cases, so as many states as the case expects are compared from
    // its end.
    EXPECT_EQ(
        std::vector<std::string>(states.end() - static_cast<long>(c.states.size()), states.end()),
        c.states);
    // Otherwise the next case could take this turn's closing stream for its own and feed audio
    // into it.
    EXPECT_TRUE(host->wait_until_closed());
  }
  EXPECT_TRUE(transcriber->calls().empty()) << "nothing was long enough to transcribe";
}

TEST_F(ListeningTurn, BlankAndFailedTranscriptsEndArmed) {
  // Put in place before the first turn, because the recognizer is loaded then and kept.
  transcriber = std::make_shared<ScriptedTranscriber>("   ");
  auto blank = listen("blank");
  speak(60);
  harness.text("stop_listening");
  EXPECT_EQ(finished(blank), Json(nullptr));
  EXPECT_EQ(channels["blank"]->lines().back(), R"({"type":"final_transcript","text":""})");
  EXPECT_EQ(current_state(), "\"armed\"");

  // Changes the transcriber already in use. A new one would not be picked up, as the loaded
  // recognizer is kept.
  transcriber->fail_with({platform::VoiceError::Kind::transcription, "decoder gave up"});
  auto failed = listen("failed");
  speak(60);
  harness.text("stop_listening");
  EXPECT_EQ(finished(failed), Json(nullptr)) << "a failed transcription still answers null";
  EXPECT_EQ(channels["failed"]->lines().back(),
            R"({"type":"error","kind":"transcription_failed","message":"Die Spracherkennung ist )"
            R"(fehlgeschlagen: transcription failed: decoder gave up"})");
  const auto states = applied_states();
  // The last five states are the failed turn's alone: "error" is passed through on the way to
  // "armed", so the next turn can start.
  EXPECT_EQ(
      std::vector<std::string>(states.end() - 5, states.end()),
      (std::vector<std::string>{"listening", "speech_detected", "transcribing", "error", "armed"}));
  EXPECT_EQ(loads, 1) << "the recognizer is loaded once and kept";
}

// What a failed start sends: one "error" message with the failure's kind, the same text as the
// command's error, and no state request.
struct FailedStart {
  const char* name;
  Json args;
  // Runs right before the start and gets the fixture, so a case can replace the audio host or the
  // loader. What it changes stays in force for the cases after it.
  std::function<void(ListeningTurn&)> arrange;
  std::string kind;
  std::string message;
};

void expect_failed_starts(ListeningTurn& test, const std::vector<FailedStart>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange(test);
    // Counted anew for each case, after its arrangement, so that just this start is judged.
    const std::size_t states_before = test.state_events().size();
    auto turn = test.start("start_listening", c.args, c.name);
    ASSERT_EQ(turn.wait_for(10s), std::future_status::ready);
    const commands::Outcome outcome = turn.get();
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().value, (Json{{"message", c.message}}));
    EXPECT_EQ(test.channels[c.name]->lines(),
              (std::vector<std::string>{
                  Json{{"type", "error"}, {"kind", c.kind}, {"message", c.message}}.dump()}));
    EXPECT_EQ(test.state_events().size(), states_before) << "no state is requested";
  }
}

TEST_F(ListeningTurn, WithoutAUsableModelTheTurnDoesNotBegin) {
  // Both cases work on this path in order: the file is removed first, which lets the second case
  // create a folder of the same name.
  const std::filesystem::path model = model_file(profile);
  expect_failed_starts(
      *this,
      {{"no model", kMikro, [&](ListeningTurn&) { std::filesystem::remove(model); },
        "model_unavailable", offline_text(model)},
       {"model folder", kMikro,
        [&](ListeningTurn& t) {
          std::filesystem::create_directory(model);
          voice::voice_platform(t.harness.state()).transcriber_loader =
              [&t](const std::filesystem::path& path)
              -> std::expected<std::shared_ptr<platform::Transcriber>, platform::VoiceError> {
            // Counts before refusing, so that failed attempts show up in the total as well.
            ++t.loads;
            return std::unexpected(platform::VoiceError{platform::VoiceError::Kind::model_load,
                                                        path.filename().string() + " is a folder"});
          };
        },
        "model_unavailable", unloadable_text(model)}});
  EXPECT_EQ(harness.text("local_stt_model_available"), "false") << "only a model that loads";
  EXPECT_EQ(harness.call("speech_model_status"), (Json{{"path", model.string()},
                                                       {"state", "unloadable"},
                                                       {"detail", unloadable_text(model)}}));
  // The folder was asked for three times, by the start, the availability check and the status, and
  // reached the loader once. The missing file in the first case did not reach it at all.
  EXPECT_EQ(loads, 1) << "a version that would not load is not tried again";
  std::filesystem::remove(model);
  EXPECT_EQ(harness.call("speech_model_status"),
            (Json{{"path", model.string()}, {"state", "missing"}, {"detail", ""}}));
  EXPECT_FALSE(host->opened()) << "no microphone was opened";
}

// The model is loaded once per version of its file: every use of it after that takes the
// loaded one, a file put there or changed is loaded anew, and one that would not load is
// refused at once until it changes.
TEST_F(ListeningTurn, EachVersionOfTheModelFileIsLoadedOnce) {
  const std::filesystem::path model = model_file(profile);
  // This check already loads the model; the status and the turn after it take the same one, which
  // is why the count stays at 1.
  EXPECT_EQ(harness.text("local_stt_model_available"), "true");
  EXPECT_EQ(harness.call("speech_model_status")["state"], "ready");
  auto turn = listen();
  harness.text("cancel_listening");
  finished(turn);
  EXPECT_EQ(loads, 1);

  // Captured by reference, so the same loader can be switched from refusing to accepting halfway
  // through.
  bool refuse = true;
  voice::voice_platform(harness.state()).transcriber_loader = [&](const std::filesystem::path&)
      -> std::expected<std::shared_ptr<platform::Transcriber>, platform::VoiceError> {
    ++loads;
    if (refuse) {
      return std::unexpected(platform::VoiceError{platform::VoiceError::Kind::model_load,
                                                  "Failed to create a new whisper context."});
    }
    return transcriber;
  };
  // The temporary stream is closed at the end of the statement, so the file is complete before the
  // next line looks at it.
  std::ofstream(model) << "beschädigt";  // another size: another version
  EXPECT_EQ(harness.text("local_stt_model_available"), "false");
  auto refused = start("start_listening", kMikro, "damaged");
  EXPECT_EQ(finished(refused), (Json{{"message", unloadable_text(model)}}));
  EXPECT_EQ(loads, 2) << "the damaged file was tried once";

  refuse = false;
  std::ofstream(model) << "ein ganzes Modell";
  EXPECT_EQ(harness.text("local_stt_model_available"), "true");
  // Asked a second time on purpose: an unchanged file must not be loaded again, so the total is 3
  // and not 4.
  EXPECT_EQ(harness.text("local_stt_model_available"), "true");
  EXPECT_EQ(loads, 3);
}

TEST_F(ListeningTurn, WithoutAMicrophoneTheTurnDoesNotBegin) {
  // The first case fails at the lookup by name, the second at the missing default. The third finds
  // its microphone and fails while opening it: the exception comes back as an ordinary error
  // message.
  expect_failed_starts(
      *this,
      {{"unknown microphone",
        {{"deviceName", "Nope"}, {"sensitivity", 0.3}},
        [](ListeningTurn&) {},
        "no_microphone",
        "Mikrofon \"Nope\" wurde nicht gefunden"},
       {"no default microphone",
        {{"sensitivity", 0.3}},
        [](ListeningTurn& t) {
          t.use_host(std::make_shared<FakeAudioHost>(std::vector<FakeDevice>{}, std::nullopt));
        },
        "no_microphone",
        "Kein Mikrofon gefunden"},
       {"lost capture thread", kMikro,
        [](ListeningTurn& t) {
          t.use_host(std::make_shared<FakeAudioHost>(std::vector<FakeDevice>{{"Mikro"}}, 0,
                                                     FakeFailures{.open_throws = true}));
        },
        "audio_device", "Audio-Thread ist unerwartet beendet worden"}});
  EXPECT_EQ(current_state(), "\"armed\"");
  // A failed start must not keep the microphone reserved, and stopping afterwards has nothing to
  // do.
  EXPECT_EQ(harness.text("stop_listening"), "null");
}

TEST_F(ListeningTurn, ArgumentsAreReadBeforeAnythingRuns) {
  // Missing and of the wrong type are told apart. The second call also leaves out the device name
  // without a complaint about it, as that one is optional.
  EXPECT_EQ(harness.text("start_listening", {{"deviceName", "Mikro"}, {"channel", "x"}}),
            "„sensitivity“ fehlt.");
  EXPECT_EQ(harness.text("start_listening", {{"sensitivity", "laut"}, {"channel", "x"}}),
            "„sensitivity“ muss eine Zahl sein.");
}

// The check and the reservation are one hold of the lock: a second start while the first still
// loads its recognizer is refused, and the first goes on.
TEST_F(ListeningTurn, ASecondStartIsRefusedEvenWhileTheFirstIsStillStarting) {
  std::promise<void> release_load;
  // Shared because the loader is stored as a copyable function and a plain future cannot be
  // copied. The loader blocks on it, which holds the first start in the middle of loading.
  std::shared_future<void> loaded = release_load.get_future().share();
  voice::voice_platform(harness.state()).transcriber_loader = [this,
                                                               loaded](const std::filesystem::path&)
      -> std::expected<std::shared_ptr<platform::Transcriber>, platform::VoiceError> {
    loaded.wait();
    return transcriber;
  };
  auto first = start("start_listening", kMikro, "first");
  // Without this wait the second start could get to the reservation first and the roles would be
  // swapped.
  while (!microphone_reserved()) {
    std::this_thread::sleep_for(1ms);
  }
  auto second = start("start_listening", kMikro, "second");
  EXPECT_EQ(finished(second), (Json{{"message", "Es wird bereits zugehört."}}));
  // Unlike the failed starts above, this refusal sends no message on its channel; the command's
  // error is all there is.
  EXPECT_TRUE(channels["second"]->lines().empty());
  // The microphone test uses the same reservation and gets the same refusal.
  auto test = start("start_microphone_test", {}, "test");
  EXPECT_EQ(finished(test), (Json{{"message", "Es wird bereits zugehört."}}));

  release_load.set_value();
  ASSERT_TRUE(channels["first"]->wait_for("listening"));
  // Two more channels were started meanwhile, so the audio helpers are pointed back at the turn
  // that has the microphone.
  latest = "first";
  speak(60);
  harness.text("stop_listening");
  EXPECT_EQ(finished(first), Json(nullptr));
  EXPECT_EQ(channels["first"]->lines().back(),
            R"({"type":"final_transcript","text":"Hallo Welt"})");
}

// A turn that ends late (here: its stop waited behind a partial transcription) clears only its
// own handle, not the one of the turn that started meanwhile.
TEST_F(ListeningTurn, ATurnEndingLateLeavesTheNextTurnRunning) {
  // Makes a transcription slow enough for the stop to arrive in the middle of it.
  transcriber->take(600ms);
  auto first = listen("first");
  speak(60);
  while (transcriber->calls().empty()) {  // the partial transcription has begun
    std::this_thread::sleep_for(1ms);
  }
  harness.text("stop_listening");
  // Accepted although the first turn has not answered yet: the stop has already freed the
  // reservation.
  auto second = start("start_listening", kMikro, "second");
  ASSERT_TRUE(channels["second"]->wait_for("listening"));
  EXPECT_EQ(finished(first), Json(nullptr));

  // Running out of time is the wanted result here. The first turn has finished by now, and had it
  // cleared the wrong handle, the second would have ended too.
  EXPECT_EQ(second.wait_for(300ms), std::future_status::timeout) << "the second turn was ended";
  harness.text("cancel_listening");
  EXPECT_EQ(finished(second), Json(nullptr));
  EXPECT_EQ(channels["second"]->lines().back(), R"({"type":"cancelled"})");
}

// A key-up that never arrives: after 120 s of audio the turn ends as if stopped.
TEST_F(ListeningTurn, AHeldTurnEndsAfterTwoMinutesOfAudio) {
  auto turn = listen();
  // 120 s at 16,000 samples a second are 1,920,000 samples, or 12,000 chunks of 160.
  const std::size_t chunks = voice::kMostSamples / 160;
  // One chunk short of the limit the turn must still run; the single chunk after it ends it
  // without any stop command.
  speak(chunks - 1);
  EXPECT_EQ(turn.wait_for(300ms), std::future_status::timeout) << "ended before 120 s";
  speak(1);
  EXPECT_EQ(finished(turn), Json(nullptr));
  EXPECT_EQ(channels["one"]->lines().back(), R"({"type":"final_transcript","text":"Hallo Welt"})");
  // There was no silence before the speech, so the whole recording is transcribed and nothing at
  // the limit is cut off.
  EXPECT_EQ(transcriber->calls().back().first, voice::kMostSamples);
  EXPECT_EQ(current_state(), "\"processing\"");
}

TEST_F(ListeningTurn, ACaptureErrorIsReportedAndTheTurnGoesOn) {
  auto turn = listen();
  // Comes before the speech, so the speech message after the error proves that audio is still
  // being read.
  host->fail("Die Aufnahme ist abgebrochen: Entity killed");
  speak(60);
  harness.text("stop_listening");
  EXPECT_EQ(finished(turn), Json(nullptr));
  EXPECT_EQ(
      channels["one"]->without_levels(),
      (std::vector<std::string>{
          kListening,
          R"({"type":"error","kind":"audio_device","message":"Die Aufnahme ist abgebrochen: Entity killed"})",
          kSpeech, kProcessing, R"({"type":"final_transcript","text":"Hallo Welt"})"}));
}

TEST_F(ListeningTurn, StopAndCancelWithNobodyListeningDoNothing) {
  for (const char* command : {"stop_listening", "cancel_listening"}) {
    // The answer has to be there while the command is dispatched, without a worker. The outer
    // check asks whether it came, the inner one whether it is a success.
    const auto answer = harness.answered_during_dispatch(command, Json::object());
    ASSERT_TRUE(answer && *answer) << command;
    EXPECT_EQ(**answer, Json(nullptr));
  }
  // Covers state requests too: a stop with nobody listening does not even ask for "armed".
  EXPECT_TRUE(events->events().empty());
  EXPECT_EQ(current_state(), "\"armed\"");
}

// The roads nobody holds a key for (after the wake word, follow-up listening): a wait for
// speech, and the end of speech ending the turn; their messages go out as "voice-event".
TEST_F(ListeningTurn, HandsFreeTurnsWaitForSpeechAndEndWithIt) {
  // Waits 200 ms for speech and lets silence end the turn. Hearing nobody is a success without a
  // transcript, not an error, and so differs from an empty text.
  voice::ListeningTurn waiting{"Mikro", 0.3F, 200ms, true,
                               voice::VoiceEventSink::as_events(events)};
  auto waited = voice::run_listening_turn(harness.state(), waiting);
  ASSERT_TRUE(waited);
  EXPECT_EQ(*waited, std::nullopt);
  EXPECT_EQ(events->payloads("voice-event").back(), R"({"type":"cancelled"})");

  voice::ListeningTurn spoken{"Mikro", 0.3F, 10s, true, voice::VoiceEventSink::as_events(events)};
  // On another thread, because the call blocks until the turn ends and this one has to feed the
  // audio. The future is destroyed before "spoken", so the reference stays valid.
  auto turn = std::async(std::launch::async,
                         [&] { return voice::run_listening_turn(harness.state(), spoken); });
  ASSERT_TRUE(host->wait_until_streaming());
  speak(60);
  // 15 quiet chunks, 0.15 s, are enough to end the speech; no stop command is sent.
  stay_quiet(15);
  ASSERT_EQ(turn.wait_for(10s), std::future_status::ready);
  auto transcript = turn.get();
  ASSERT_TRUE(transcript);
  EXPECT_EQ(*transcript, "Hallo Welt");
  EXPECT_EQ(events->payloads("voice-event").back(),
            R"({"type":"final_transcript","text":"Hallo Welt"})");
}

}  // namespace
}  // namespace mirevast::testing
