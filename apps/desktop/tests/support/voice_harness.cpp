/*
 * Wires fakes into the application state, runs each voice command on a thread of its own and plays
 * scripted audio to it. A command reports into a TimedChannel, which the test thread reads at the
 * same time, so a mutex guards the messages. feed() counts the level messages on the newest
 * channel to learn how much audio has been processed, so start() comes before speech that a test
 * wants to wait for.
 */
#include "support/voice_harness.hpp"

#include <fstream>
#include <thread>

#include "domains/voice/voice_service.hpp"

namespace mirevast::testing {

void TimedChannel::send(const Json& message) {
  {
    // The time is taken under the lock, so messages are stored in the order of their times and
    // first() can stop at its first match.
    const std::lock_guard lock(mutex_);
    messages_.emplace_back(Clock::now(), message);
  }
  arrived_.notify_all();
}

std::vector<std::string> TimedChannel::lines() const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> lines;
  for (const auto& [at, message] : messages_) {
    lines.push_back(message.dump());
  }
  return lines;
}

std::vector<std::string> TimedChannel::without_levels() const {
  const std::lock_guard lock(mutex_);
  std::vector<std::string> lines;
  for (const auto& [at, message] : messages_) {
    if (message["type"] != "level") {
      lines.push_back(message.dump());
    }
  }
  return lines;
}

std::vector<float> TimedChannel::levels() const {
  const std::lock_guard lock(mutex_);
  std::vector<float> values;
  for (const auto& [at, message] : messages_) {
    if (message["type"] == "level") {
      values.push_back(message["value"].get<float>());
    }
  }
  return values;
}

std::optional<Clock::time_point> TimedChannel::first(std::string_view type) const {
  const std::lock_guard lock(mutex_);
  for (const auto& [at, message] : messages_) {
    if (message["type"] == type) {
      return at;
    }
  }
  return std::nullopt;
}

bool TimedChannel::wait_for(std::string_view type, std::chrono::milliseconds within) {
  std::unique_lock lock(mutex_);
  // The predicate looks through the stored messages before any sleep, so one that came before the
  // call counts too. When the time runs out the answer is false.
  return arrived_.wait_for(lock, within, [&] {
    for (const auto& [at, message] : messages_) {
      if (message["type"] == type) {
        return true;
      }
    }
    return false;
  });
}

std::filesystem::path model_file(const TempProfile& profile) {
  return profile.data_dir() / "models" / "ggml-small.bin";
}

VoiceTest::VoiceTest() {
  runtime::AppState& state = harness.state();
  state.data_dir = profile.data_dir();
  std::filesystem::create_directories(model_file(profile).parent_path());
  std::ofstream(model_file(profile)) << "model";
  state.events = events;
  // The loader ignores the path and hands out the one shared transcriber; loads tells a test how
  // often a model was asked for.
  voice::voice_platform(state).transcriber_loader = [this](const std::filesystem::path&)
      -> std::expected<std::shared_ptr<platform::Transcriber>, platform::VoiceError> {
    ++loads;
    return transcriber;
  };
  voice::transition_voice_state(voice::dialog_state_cell(state),
                                voice::VoiceDialogState::initializing);
  voice::transition_voice_state(voice::dialog_state_cell(state), voice::VoiceDialogState::armed);
  harness.set_channels([this](const Json& name) -> std::shared_ptr<runtime::Channel> {
    const std::lock_guard lock(channels_mutex);
    return channels.at(name.get<std::string>());
  });
  use_host(std::make_shared<FakeAudioHost>(
      std::vector<FakeDevice>{{"Mikro", {16'000, 1}}, {"Stereo", {48'000, 2}}}, 0));
}

void VoiceTest::use_host(std::shared_ptr<FakeAudioHost> fake) {
  // Copied here and moved below, so that feed() and the application state share the same host.
  host = fake;
  voice::voice_platform(harness.state()).audio = std::move(fake);
}

std::future<commands::Outcome> VoiceTest::start(std::string_view command, Json args,
                                                const std::string& channel) {
  {
    const std::lock_guard lock(channels_mutex);
    // Registered before the thread starts, because the lookup set in the constructor throws for a
    // name it does not find. Reusing a name replaces its earlier channel.
    channels[channel] = std::make_shared<TimedChannel>();
  }
  latest = channel;
  fed = 0;
  args["channel"] = channel;
  // The command text is copied because the caller's view may end before the thread does. The
  // future waits for its thread on destruction, so dropping it blocks until the command returns.
  return std::async(std::launch::async,
                    [this, command = std::string(command), args = std::move(args)] {
                      return harness.outcome(command, args);
                    });
}

std::vector<std::string> VoiceTest::applied_states() const {
  std::vector<std::string> states;
  for (const std::string& text : state_events()) {
    const Json event = Json::parse(text);
    if (event["type"] == "state_changed") {
      states.push_back(event["to"]);
    }
  }
  return states;
}

void VoiceTest::speak(std::size_t chunks) {
  feed(chunks, constant_chunk(160, 1, 0.2F));
}

void VoiceTest::stay_quiet(std::size_t chunks) {
  feed(chunks, constant_chunk(160, 1, 0.001F));
}

void VoiceTest::feed(std::size_t chunks, const std::vector<float>& chunk) {
  for (std::size_t i = 0; i < chunks; ++i) {
    ASSERT_TRUE(host->feed(chunk));
  }
  fed += chunks;
  if (latest.empty()) {
    return;  // the turn reports as events, not on a channel
  }
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  std::shared_ptr<TimedChannel> channel;
  {
    // Only the pointer is fetched under the lock: held through the wait, it would block a command
    // thread looking up its channel.
    const std::lock_guard lock(channels_mutex);
    channel = channels.at(latest);
  }
  // fed adds up since the latest start: after speak(3), stay_quiet(2) waits for five levels in
  // all. At the deadline the wait ends without failing the test.
  while (channel->levels().size() < fed && Clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

}  // namespace mirevast::testing
