#pragma once
// The voice commands over a scripted microphone and a scripted recognizer: a harness whose state
// has the fake audio host, a model file in its data folder, the dialog state armed as after
// start-up, and a channel per start that keeps each message with its arrival time.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <map>

#include "domains/voice/state_machine.hpp"
#include "support/command_harness.hpp"
#include "support/fake_audio_host.hpp"
#include "support/recording_events.hpp"
#include "support/scripted_transcriber.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::testing {

using Clock = std::chrono::steady_clock;

class TimedChannel : public runtime::Channel {
 public:
  void send(const Json& message) override;

  std::vector<std::string> lines() const;
  // The messages without the levels, which come once per chunk.
  std::vector<std::string> without_levels() const;
  std::vector<float> levels() const;
  // When the first message of that type came, if one did.
  std::optional<Clock::time_point> first(std::string_view type) const;
  // Waits until a message of that type has come.
  bool wait_for(std::string_view type, std::chrono::milliseconds within = std::chrono::seconds(10));

 private:
  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::pair<Clock::time_point, Json>> messages_;
};

class VoiceTest : public ::testing::Test {
 public:
  VoiceTest();

  // A microphone "Mikro" at 16 kHz mono (the default) and one "Stereo" at 48 kHz.
  void use_host(std::shared_ptr<FakeAudioHost> host);

  // Runs the command on a thread of its own with a fresh channel (the "channel" argument names
  // which); the channel is at channels[name].
  std::future<commands::Outcome> start(std::string_view command, Json args,
                                       const std::string& channel = "one");

  // The dialog states that were requested and applied, in order.
  std::vector<std::string> applied_states() const;
  std::vector<std::string> state_events() const {
    return events->payloads("voice-dialog-state-changed");
  }

  // Feeds 10 ms chunks of the 16 kHz microphone, loud or quiet, and waits until the latest
  // start's channel has seen a level for each: a stop sent after that comes after the audio.
  void speak(std::size_t chunks);
  void stay_quiet(std::size_t chunks);
  void feed(std::size_t chunks, const std::vector<float>& chunk);

  TempProfile profile;
  CommandHarness harness;
  std::shared_ptr<FakeAudioHost> host;
  std::shared_ptr<RecordingEvents> events = std::make_shared<RecordingEvents>();
  std::shared_ptr<ScriptedTranscriber> transcriber =
      std::make_shared<ScriptedTranscriber>("Hallo Welt");
  std::atomic<int> loads = 0;
  std::map<std::string, std::shared_ptr<TimedChannel>> channels;
  std::mutex channels_mutex;
  std::string latest;   // the channel whose levels feed() waits for: the latest start's
  std::size_t fed = 0;  // chunks fed since then
};

std::filesystem::path model_file(const TempProfile& profile);

}  // namespace mirevast::testing
