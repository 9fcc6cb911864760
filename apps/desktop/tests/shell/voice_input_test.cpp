// Voice input through the built program: push-to-talk on the private test microphone, with the
// fixture recognizer (known transcripts) and with the real one, the failures a page sees, the
// microphone test and the device lists.

#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <future>
#include <iostream>
#include <optional>
#include <sstream>
#include <thread>

#include "base/json.hpp"
#include "support/scripted_transcriber.hpp"
#include "support/serve_process.hpp"
#include "support/small_whisper_model.hpp"
#include "support/sound_server_test.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The device name is that of the test sound server's microphone. EventStream selects its frames by
// kind alone and does not look at the channel number, so every channel message on the stream
// counts towards the turn, whichever call it belongs to.
constexpr const char* kTurnArguments =
    R"({"deviceName":"TestMikrofon","sensitivity":0.3,"channel":7})";

// The expected refusals contain this path word for word, so the place where a test writes a model
// and the place the messages name both come from here.
std::filesystem::path model_path(const TempProfile& profile) {
  return profile.data_dir() / "models" / "ggml-small.bin";
}

// Every log file the program wrote, one after the other.
std::string program_log(const TempProfile& profile) {
  std::string text;
  std::error_code ec;
  // A log folder that cannot be opened gives an empty range through the error code, and so an
  // empty text instead of an exception. The files come in no fixed order, so callers can search
  // for words but cannot rely on which file's text stands first.
  for (const auto& file : std::filesystem::directory_iterator(profile.log_dir(), ec)) {
    std::ifstream in(file.path());
    text.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return text;
}

// A profile whose program talks to the test's own sound server.
class VoiceInput : public SoundServerTest {
 protected:
  // A skip inside the base SetUp only returns from that function, so this one has to ask for it
  // before it uses the sound server. The variable is set before the test body starts a program
  // with this profile.
  void SetUp() override {
    SoundServerTest::SetUp();
    if (!IsSkipped()) {
      profile.set_variable("PULSE_SERVER", sound().address());
    }
  }

  TempProfile profile;
};

// Every frame of serve mode's event stream, with its arrival time, from the moment the stream
// is open until the server ends.
class EventStream {
 public:
  EventStream(std::uint16_t port, const std::string& token) {
    // The promise moves into the reader's lambda, which is mutable because set_value changes it;
    // only the future stays here. Should the request end before any response head comes, the
    // promise goes away with the thread's function and the wait below ends early, without
    // throwing.
    std::promise<void> open;
    auto opened = open.get_future();
    // The thread works on this object through its address, from before the constructor returns
    // until the join in the destructor.
    reader_ = std::thread([this, port, token, open = std::move(open)]() mutable {
      httplib::Client client = loopback_client(port);
      client.set_read_timeout(60s);
      client.Get(
          "/events", {{"Authorization", "Bearer " + token}},
          [&open](const httplib::Response&) {
            open.set_value();  // subscribed: the server answers the head after that
            return true;
          },
          [this](const char* data, std::size_t length) {
            read(std::string_view(data, length));
            // Returning true keeps the request going; false would cancel it and end the stream
            // early.
            return true;
          });
    });
    // The result is not looked at: after 30 seconds the test goes on even without an open stream,
    // and the failure then shows in the first wait_for that finds no message.
    opened.wait_for(30s);
  }
  ~EventStream() { reader_.join(); }  // the server must have ended

  // Waits for a channel message of that type.
  bool wait_for(std::string_view type, std::chrono::seconds within = 20s) {
    // The condition is tested before the first wait, so a message that came before the call counts
    // at once. It runs with the mutex held, which is why it uses first_unlocked: first() would
    // lock the same mutex a second time.
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, within, [&] { return first_unlocked(type).has_value(); });
  }

  // The time is when the test read the frame, not when the server sent it; nothing if no such
  // message has come.
  std::optional<Clock::time_point> first(std::string_view type) const {
    const std::lock_guard lock(mutex_);
    return first_unlocked(type);
  }

  // The channel's messages, a run of levels written once as {"type":"level"}.
  std::vector<std::string> channel_messages() const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [at, frame] : frames_) {
      if (frame["kind"] != "channel") {
        continue;
      }
      const Json& message = frame["message"];
      const std::string text = message["type"] == "level" ? R"({"type":"level"})" : message.dump();
      // Only neighbouring levels fall together. Level 0.1, level 0.4, speech_detected, level 0.2
      // becomes level, speech_detected, level; two equal partial transcripts in a row both stay,
      // because their type is not level.
      if (out.empty() || out.back() != text || message["type"] != "level") {
        out.push_back(text);
      }
    }
    return out;
  }

  std::vector<float> levels() const {
    const std::lock_guard lock(mutex_);
    std::vector<float> values;
    for (const auto& [at, frame] : frames_) {
      if (frame["kind"] == "channel" && frame["message"]["type"] == "level") {
        values.push_back(frame["message"]["value"].get<float>());
      }
    }
    return values;
  }

  // The states the dialog moved to, in order.
  std::vector<std::string> applied_states() const {
    const std::lock_guard lock(mutex_);
    std::vector<std::string> states;
    for (const auto& [at, frame] : frames_) {
      // The same event name may carry payloads of another type; only real changes of state are
      // taken, and of these only the state moved to.
      if (frame["kind"] == "event" && frame["name"] == "voice-dialog-state-changed" &&
          frame["payload"]["type"] == "state_changed") {
        states.push_back(frame["payload"]["to"]);
      }
    }
    return states;
  }

 private:
  // Runs on the reader's thread for each piece of the body. Pieces need not end where frames end,
  // so the text is gathered in pending_ and only what a blank line closes is taken out.
  void read(std::string_view data) {
    const std::lock_guard lock(mutex_);
    pending_ += data;
    // With data: {"a":1}, a blank line and then "da" pending, end is 13: the seven characters from
    // position 6 are parsed, 15 are erased, and "da" waits for the next piece.
    for (auto end = pending_.find("\n\n"); end != std::string::npos; end = pending_.find("\n\n")) {
      if (pending_.starts_with("data: ")) {
        frames_.emplace_back(Clock::now(), Json::parse(pending_.substr(6, end - 6)));
      }
      // A frame that does not start with "data: " is erased as well, just not recorded; left
      // standing, it would be found again forever.
      pending_.erase(0, end + 2);
    }
    // Wakes waiters after every piece, even one that completed no frame; they test their own
    // condition again.
    arrived_.notify_all();
  }

  // The caller must hold mutex_. Later messages of the same type are never seen, so a stream that
  // has already shown one turn cannot be used to wait for the next.
  std::optional<Clock::time_point> first_unlocked(std::string_view type) const {
    for (const auto& [at, frame] : frames_) {
      if (frame["kind"] == "channel" && frame["message"]["type"] == type) {
        return at;
      }
    }
    return std::nullopt;
  }

  // Guards pending_ and frames_, which the reader's thread fills while the test's thread reads;
  // mutable so that the const readers can lock it.
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::string pending_;
  // In order of arrival; frames are only added, so a first match stays the first.
  std::vector<std::pair<Clock::time_point, Json>> frames_;
  std::thread reader_;
};

httplib::Headers bearer(const ServeProcess& server) {
  return {{"Authorization", "Bearer " + server.token()}};
}

// One push-to-talk turn in serve mode: start, speak into the microphone once it listens, stop.
// Answers the start's reply; the stream holds what the page saw.
struct Turn {
  // Stays 0 when no answer came at all, which no HTTP status equals.
  int status = 0;
  std::string body;
};

// The start's answer is collected only after the stop, so its request runs on a thread of its own
// and leaves this one free to wait, speak and stop. The stream must be open before the call, or
// "listening" could be missed.
Turn push_to_talk(const ServeProcess& server, EventStream& stream, const TestSoundServer& sound,
                  const std::string& audio) {
  auto started = std::async(std::launch::async, [&] {
    httplib::Client client = loopback_client(server.port());
    client.set_read_timeout(120s);
    auto res =
        client.Post("/ipc/start_listening", bearer(server), kTurnArguments, "application/json");
    return res ? Turn{res->status, res->body} : Turn{};
  });
  if (!stream.wait_for("listening")) {
    // The function goes on after this failure: it still sends the stop, so that a turn which began
    // late can end and the start's request gets its answer.
    ADD_FAILURE() << "the turn did not start listening";
  }
  sound.speak(audio);
  // A second client, because the first is still busy with the start's request.
  httplib::Client client = loopback_client(server.port());
  auto stopped = client.Post("/ipc/stop_listening", bearer(server), "{}", "application/json");
  EXPECT_TRUE(stopped && stopped->status == 200 && stopped->body == "null");
  return started.get();
}

TEST_F(VoiceInput, PushToTalkWithTheFixtureRecognizer) {
  write_fixture_model(model_path(profile), "Hallo Welt");
  // The optional lets the test end the server by hand. Declared before the stream, it would
  // otherwise be destroyed after it, while the stream's destructor joins a thread that reads until
  // the server ends.
  std::optional<ServeProcess> server(std::in_place, MIREVAST_FIXTURE_SPEECH_BINARY, profile);
  EventStream stream(server->port(), server->token());

  const Turn turn = push_to_talk(*server, stream, sound(), spoken_german("Hallo Welt", 0.3, 1.8));
  EXPECT_EQ(turn.status, 200);
  EXPECT_EQ(turn.body, "null");
  // The start's answer and the event stream are separate connections, so the answer can be here
  // before the transcript is; ending the server without this wait could lose the last frames.
  ASSERT_TRUE(stream.wait_for("final_transcript"));
  httplib::Client client = loopback_client(server->port());
  auto state =
      client.Post("/ipc/get_voice_dialog_state", bearer(*server), "{}", "application/json");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->body, "\"processing\"");
  server.reset();  // ends the event stream

  // listening, levels, speech_detected, levels with partials, processing, final_transcript.
  const std::vector<std::string> messages = stream.channel_messages();
  // Messages are compared as dumped text, so the keys must stand in the order a dump gives them.
  const std::string partial = R"({"type":"partial_transcript","text":"Hallo Welt"})";
  // Six is the least a full turn gives: listening, level, speech_detected, one partial,
  // processing, final_transcript. Stopping here keeps the indexes below within the list. The
  // number of partials and level runs in the middle varies, so the partial is searched for and
  // only both ends are indexed.
  ASSERT_GE(messages.size(), 6u);
  EXPECT_EQ(messages[0], R"({"type":"listening"})");
  EXPECT_EQ(messages[1], R"({"type":"level"})");
  EXPECT_EQ(messages[2], R"({"type":"speech_detected"})");
  EXPECT_NE(std::find(messages.begin(), messages.end(), partial), messages.end());
  EXPECT_EQ(messages[messages.size() - 2], R"({"type":"processing"})");
  EXPECT_EQ(messages.back(), R"({"type":"final_transcript","text":"Hallo Welt"})");
  for (float level : stream.levels()) {
    EXPECT_TRUE(level >= 0.0F && level <= 1.0F) << level;
  }
  // The partial timer starts once "listening" is sent; both came through the same stream.
  EXPECT_GE(*stream.first("partial_transcript") - *stream.first("listening"), 1450ms);
  EXPECT_EQ(stream.applied_states(), (std::vector<std::string>{"listening", "speech_detected",
                                                               "transcribing", "processing"}));
}

// The shipped program with its own recognizer, whisper.cpp beside it: a file that is no model is
// refused with the engine's words; the tests' own small model hears random words, which reach
// the page as the final transcript.
TEST_F(VoiceInput, PushToTalkWithTheRealRecognizer) {
  // An ofstream makes no folders. The temporary stream below closes at the end of its statement,
  // so the text is in the file before the server starts.
  std::filesystem::create_directories(model_path(profile).parent_path());
  std::ofstream(model_path(profile)) << "kein Modell";
  {
    ServeProcess server(profile);
    httplib::Client client = loopback_client(server.port());
    client.set_read_timeout(120s);
    auto res =
        client.Post("/ipc/start_listening", bearer(server), kTurnArguments, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 400);
    const std::string unloadable =
        "Das Sprachmodell " + model_path(profile).string() +
        " lässt sich nicht laden. Es muss ein whisper.cpp-Modell im ggml-Format (etwa "
        "ggml-small.bin) sein; ersetze eine beschädigte Datei. Den genauen Grund nennt das "
        "Protokoll.";
    // Compared as parsed JSON and as a whole: spacing does not matter, but a further field in the
    // answer would fail.
    EXPECT_EQ(Json::parse(res->body), (Json{{"message", unloadable}}));
    // The settings name the file; whisper.cpp's own words went to the log.
    auto status = client.Post("/ipc/speech_model_status", bearer(server), "{}", "application/json");
    ASSERT_TRUE(status);
    EXPECT_EQ(Json::parse(status->body), (Json{{"path", model_path(profile).string()},
                                               {"state", "unloadable"},
                                               {"detail", unloadable}}));
    auto available =
        client.Post("/ipc/local_stt_model_available", bearer(server), "{}", "application/json");
    ASSERT_TRUE(available);
    EXPECT_EQ(available->body, "false");
  }
  EXPECT_NE(program_log(profile).find("Failed to create a new whisper context."),
            std::string::npos);

  // Replaces the unreadable file at the same path, once the first server has ended with its scope;
  // the second one starts with a model it can load.
  write_small_whisper_model(model_path(profile));
  std::optional<ServeProcess> server(std::in_place, profile);
  EventStream stream(server->port(), server->token());
  const Turn turn = push_to_talk(*server, stream, sound(),
                                 spoken_german("Hallo Welt, wie spät ist es", 0.3, 0.5));
  EXPECT_EQ(turn.body, "null");
  // A real model works through the sound here, hence a longer wait than the usual 20 seconds.
  ASSERT_TRUE(stream.wait_for("final_transcript", 120s));
  server.reset();
  // What the model hears cannot be foretold, so only the type of the last message is checked and
  // the text is printed.
  const Json final_message = Json::parse(stream.channel_messages().back());
  EXPECT_EQ(final_message["type"], "final_transcript");
  const auto states = stream.applied_states();
  EXPECT_NE(std::find(states.begin(), states.end(), "transcribing"), states.end());
  std::cout << "the small model heard \"" << final_message["text"].get<std::string>() << "\"\n";
}

// Runs without the sound server fixture, although the arguments name its microphone: the missing
// model is expected to be the one thing reported.
TEST(VoiceInputWithoutModel, TheTurnSaysSoInServeMode) {
  TempProfile profile;
  std::optional<ServeProcess> server(std::in_place, profile);
  EventStream stream(server->port(), server->token());
  httplib::Client client = loopback_client(server->port());
  auto available =
      client.Post("/ipc/local_stt_model_available", bearer(*server), "{}", "application/json");
  ASSERT_TRUE(available);
  EXPECT_EQ(available->body, "false");
  auto res =
      client.Post("/ipc/start_listening", bearer(*server), kTurnArguments, "application/json");
  ASSERT_TRUE(res);
  const std::string offline =
      "Für die Offline-Spracherkennung fehlt das Sprachmodell. Lege ein whisper.cpp-Modell im "
      "ggml-Format (etwa ggml-small.bin) als " +
      model_path(profile).string() + " ab.";
  EXPECT_EQ(res->status, 400);
  EXPECT_EQ(Json::parse(res->body), (Json{{"message", offline}}));
  // The failure is told twice in the same words, as the answer to the start and on the channel.
  // The list below is compared whole, so a "listening" or a level before the error would fail.
  ASSERT_TRUE(stream.wait_for("error"));
  server.reset();
  EXPECT_EQ(
      stream.channel_messages(),
      (std::vector<std::string>{
          Json{{"type", "error"}, {"kind", "model_unavailable"}, {"message", offline}}.dump()}));
  EXPECT_TRUE(stream.applied_states().empty());
}

// Runs a call script on the program and answers its output; `feed` speaks into the microphone
// for as long as the program runs.
std::string run_script(const std::string& program, const TempProfile& profile,
                       const std::string& script, const TestSoundServer* feed = nullptr) {
  // Each call overwrites the script of the one before in the same profile, so two runs on one
  // profile must not overlap.
  const auto path = profile.root() / "voice-script.txt";
  std::ofstream(path) << script;
  std::atomic<bool> running = true;
  // The thread is started without a feed as well; its loop then ends at once, and the join below
  // needs no case of its own.
  std::thread speaker([&] {
    const std::string piece = feed != nullptr ? spoken_german("Hallo", 0.0, 0.0) : "";
    while (feed != nullptr && running) {
      feed->speak(piece);
    }
  });
  ProgramResult result = run_program(program, profile, {"call", "--script", path.string()});
  // Has to come before the join, or the speaker would never stop. It looks at the flag only
  // between two pieces, so it may finish one after the program has ended.
  running = false;
  speaker.join();
  return result.out;
}

bool has_line(const std::string& out, const std::string& line) {
  // The newline pins the end of the line: "answer x null" is not found in "answer x null,1".
  return out.find(line + "\n") != std::string::npos;
}

TEST_F(VoiceInput, CallModeRoadsOfTheTestMicrophone) {
  write_fixture_model(model_path(profile), "Hallo Welt");
  const std::string turn = R"({"deviceName":"TestMikrofon","sensitivity":0.3})";

  // A stop before any speech; a microphone that is not there.
  const std::string quiet =
      run_script(MIREVAST_FIXTURE_SPEECH_BINARY, profile,
                 "after 1500 stop_listening {}\nstart_listening " + turn +
                     "\nstart_listening {\"deviceName\":\"Nope\",\"sensitivity\":0.3}\n");
  EXPECT_TRUE(has_line(quiet, R"(channel {"type":"listening"})")) << quiet;
  // Without speech the turn still ends with a final transcript, an empty one, and the state goes
  // from listening straight back to armed.
  EXPECT_TRUE(has_line(quiet, R"(channel {"type":"final_transcript","text":""})")) << quiet;
  EXPECT_TRUE(has_line(quiet, "answer start_listening null")) << quiet;
  EXPECT_TRUE(has_line(
      quiet,
      R"(channel {"type":"error","kind":"no_microphone","message":"Mikrofon \"Nope\" wurde nicht gefunden"})"))
      << quiet;
  EXPECT_TRUE(has_line(
      quiet, R"(error start_listening {"message":"Mikrofon \"Nope\" wurde nicht gefunden"})"))
      << quiet;
  EXPECT_TRUE(has_line(
      quiet,
      R"(event voice-dialog-state-changed {"type":"state_changed","from":"listening","to":"armed"})"))
      << quiet;

  // The microphone test while someone speaks, a turn refused meanwhile, then the end.
  const std::string test =
      run_script(MIREVAST_FIXTURE_SPEECH_BINARY, profile,
                 "after 1000 start_listening " + turn +
                     "\nafter 2000 cancel_listening {}\n"
                     "start_microphone_test {\"deviceName\":\"TestMikrofon\"}\n",
                 &sound());
  // This "listening" comes from the microphone test, since the only turn in the script is refused
  // while the test runs.
  EXPECT_TRUE(has_line(test, R"(channel {"type":"listening"})")) << test;
  EXPECT_TRUE(has_line(test, R"(error start_listening {"message":"Es wird bereits zugehört."})"))
      << test;
  EXPECT_TRUE(has_line(test, "answer cancel_listening null")) << test;
  // The same cancel that ends a turn also ends the microphone test, which then answers without an
  // error.
  EXPECT_TRUE(has_line(test, "answer start_microphone_test null")) << test;
  std::size_t levels = 0;
  std::istringstream lines(test);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with(R"(channel {"type":"level","value":)")) {
      // "channel " is eight characters long; the JSON starts right after it.
      const float value = Json::parse(line.substr(8))["value"].get<float>();
      EXPECT_TRUE(value >= 0.0F && value <= 1.0F) << line;
      ++levels;
    }
  }
  EXPECT_GT(levels, 10u) << test;
}

TEST_F(VoiceInput, DeviceListsAndTheStateAfterStartUp) {
  const std::string script =
      "get_voice_dialog_state {}\nlist_input_devices {}\nlist_output_devices {}\n"
      "default_input_device {}\ndefault_output_device {}\n";
  // The whole output is compared, so the answers must come in the script's order with nothing in
  // between.
  const std::string out = run_script(MIREVAST_BINARY, profile, script);
  EXPECT_EQ(out,
            "answer get_voice_dialog_state \"armed\"\n"
            "answer list_input_devices [\"TestMikrofon\"]\n"
            "answer list_output_devices [\"TestLautsprecher\"]\n"
            "answer default_input_device \"TestMikrofon\"\n"
            "answer default_output_device \"TestLautsprecher\"\n");

  TempProfile silent;
  // No socket exists at this address, so no sound server answers. Asking for devices then gives
  // empty lists and null, not errors; only the microphone test further down is refused.
  silent.set_variable("PULSE_SERVER", "unix:/nonexistent/mirevast/native");
  EXPECT_EQ(run_script(MIREVAST_BINARY, silent, script),
            "answer get_voice_dialog_state \"armed\"\n"
            "answer list_input_devices []\n"
            "answer list_output_devices []\n"
            "answer default_input_device null\n"
            "answer default_output_device null\n");

  // Without a sound server the user reads German, and the server's own words go to the log.
  const std::string no_service =
      "Kein Audiodienst: PipeWire oder PulseAudio antwortet nicht. Melde dich ab und wieder an "
      "oder starte den PC neu.";
  const std::string refused = run_script(MIREVAST_BINARY, silent, "start_microphone_test {}\n");
  EXPECT_TRUE(has_line(
      refused,
      "channel " +
          Json{{"type", "error"}, {"kind", "no_audio_service"}, {"message", no_service}}.dump()))
      << refused;
  EXPECT_TRUE(
      has_line(refused, "error start_microphone_test " + Json{{"message", no_service}}.dump()))
      << refused;
  // Read from the profile without a sound server, whose program has ended by now.
  const std::string log = program_log(silent);
  EXPECT_NE(log.find("the sound server failed"), std::string::npos) << log;
  EXPECT_EQ(refused.find("Connection refused"), std::string::npos);
}

}  // namespace
}  // namespace mirevast::testing
