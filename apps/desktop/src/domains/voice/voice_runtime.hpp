#pragma once
// The voice system's long-lived objects, behind one lock: who holds the microphone, the loaded
// speech recognizer, the speech engines, the one audio output, the stop flag of the running
// speech output and the wake-word helper. The lock is held only to read or replace a member, never
// across a wait (the one exception: stopping speech clears the player under it), and never together
// with the dialog state's lock.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "domains/voice/stop_sender.hpp"
#include "domains/voice/voice_error.hpp"
#include "domains/voice/wake/wake_status.hpp"
#include "platform/audio.hpp"
#include "platform/audio_player.hpp"
#include "platform/speech_engine.hpp"
#include "platform/transcriber.hpp"
#include "platform/wake_helper.hpp"

namespace mirevast::voice {

// The stop handle of the running listening turn or microphone test. The ticket tells its owner
// whether the slot still holds its own handle, so that an owner ending late clears nobody
// else's.
struct ListeningStop {
  std::uint64_t ticket;
  std::unique_ptr<StopSender> sender;
};

// The running wake-word helper. The ticket tells a start or a helper that died whether the slot
// still holds its own helper.
struct WakeListener {
  std::uint64_t ticket;
  std::shared_ptr<platform::WakeHelper> helper;
};

// One version of the speech model's file: a file put there or replaced is another.
struct ModelVersion {
  std::filesystem::file_type type;
  std::uintmax_t size;
  std::filesystem::file_time_type written;

  bool operator==(const ModelVersion&) const = default;
};

// A version of the model that would not load, and why.
struct RefusedModel {
  ModelVersion version;
  VoiceError error;
};

struct VoiceRuntime {
  std::mutex mutex;
  std::optional<ListeningStop> listening_stop;
  std::uint64_t last_ticket = 0;
  // Loaded from the model's file as it was then, and kept while the file stays as it is.
  std::shared_ptr<platform::Transcriber> transcriber;
  std::optional<ModelVersion> transcriber_version;
  std::optional<RefusedModel> refused_model;
  // One load of the model at a time; never taken together with the lock above.
  std::mutex model_loading;
  // One running speech-synthesis helper per voice id, added and never removed.
  std::map<std::string, std::shared_ptr<platform::SpeechEngine>> speech_engines;
  // The engine of the current speech output: what stopping speech cancels.
  std::shared_ptr<platform::SpeechEngine> speech_engine;
  // Opened by the first playback on the configured output device and kept open for the run,
  // with the player it pulls from.
  std::shared_ptr<platform::AudioStream> audio_output;
  std::shared_ptr<platform::AudioPlayer> player;
  // The stop flag of the latest speech output.
  std::shared_ptr<std::atomic<bool>> cancel_flag;
  // Called each time speech output begins to speak an answer: where a barge-in monitor starts.
  std::function<void()> speaking_started;
  // The listener counts as running exactly while this holds a helper.
  std::optional<WakeListener> wake_listener;
  std::uint64_t last_wake_ticket = 0;
  // Counts the stops of the listener: a start that began before a stop stores nothing.
  std::uint64_t wake_stops = 0;
  // Whether the wake word is heard, and why not; set with the slot, announced outside the lock
  // under the second mutex, which nothing else takes.
  WakeStatus wake_status;
  std::mutex wake_status_announcing;
  // Wake-word turns under way (acknowledging, interrupting, listening): the dialog state they
  // set is no stale one.
  int wake_turns = 0;
};

}  // namespace mirevast::voice
