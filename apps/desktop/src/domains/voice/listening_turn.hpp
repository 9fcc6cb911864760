#pragma once
// The one listening routine of the back end: it opens the microphone, tells the page what it
// hears (levels, the start of speech, a partial transcript every 1.5 s), moves the dialog state,
// and when the turn is stopped transcribes what was said. Push-to-talk runs it until
// stop_listening or cancel_listening; turns nobody holds a key for end when speech ends.

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "domains/voice/voice_error.hpp"
#include "domains/voice/voice_event.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::voice {

inline constexpr std::chrono::milliseconds kPartialPeriod{1500};
// Less audio than this (0.5 s at 16 kHz) is never transcribed.
inline constexpr std::size_t kLeastSamples = 8'000;
// However the turn is held open (a key-up the page never saw), after this much audio it ends
// as if stopped: 120 s, about 7.5 MB of samples and a partial transcript over all of it.
inline constexpr std::uint64_t kMostSamples = 120 * 16'000;
inline constexpr std::chrono::seconds kNoSpeechLimit{86'400};

struct ListeningTurn {
  std::optional<std::string> device_name;  // none: the default microphone
  float sensitivity = 0.3F;
  // How long to wait for speech to start; once it has, the turn has no limit but kMostSamples.
  std::optional<std::chrono::milliseconds> max_wait;
  bool stop_on_speech_end = false;
  VoiceEventSink sink;
};

// The transcript when the final one is not blank. Fails only before the turn begins (the
// microphone is taken, no recognizer, the capture cannot start); every later problem goes to
// the sink as an "error" message.
std::expected<std::optional<std::string>, VoiceError> run_listening_turn(runtime::AppState& state,
                                                                         ListeningTurn turn);

}  // namespace mirevast::voice
