#include "domains/voice/follow_up_listening.hpp"

#include <algorithm>
#include <cmath>

#include "domains/voice/listening_turn.hpp"
#include "domains/voice/state_machine.hpp"
#include "domains/voice/stored_section.hpp"
#include "domains/voice/voice_settings.hpp"
#include "logging/logging.hpp"

namespace mirevast::voice {

namespace {

constexpr std::string_view kTarget = "mirevast::voice::follow_up_listening";

using S = VoiceDialogState;

constexpr double kLeastWindowSecs = 1.0;
constexpr double kMostWindowSecs = 86'400.0;

}  // namespace

std::chrono::milliseconds follow_up_window(float timeout_secs) {
  double secs = static_cast<double>(timeout_secs);
  if (std::isnan(secs)) {
    secs = kLeastWindowSecs;
  }
  secs = std::clamp(secs, kLeastWindowSecs, kMostWindowSecs);
  return std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(secs * 1000.0)));
}

void start_follow_up_listening(runtime::AppState& state) {
  const WakeWordSettings wake =
      load_stored(state, load_wake_word_settings).value_or(WakeWordSettings{});
  if (!wake.enabled || wake.follow_up_timeout_secs <= 0.0F) {
    request_voice_state(state, S::armed);
    return;
  }
  const VoiceSettings voice = load_stored(state, load_voice_settings).value_or(VoiceSettings{});
  ListeningTurn turn;
  turn.device_name = voice.input_device;
  turn.sensitivity = voice.vad_sensitivity;
  turn.max_wait = follow_up_window(wake.follow_up_timeout_secs);
  turn.stop_on_speech_end = true;
  turn.sink = VoiceEventSink::as_events(state.events);
  const bool opened = request_voice_state(state, S::follow_up_listening).applied;
  const auto heard = run_listening_turn(state, std::move(turn));
  if (!heard) {
    logging::warn(kTarget, "follow-up listening failed: " + user_text(heard.error()));
    // The table leaves follow_up_listening only by way of conversation_idle. A state this
    // command did not set belongs to the microphone's holder: armed would show idle while it
    // listens.
    if (opened) {
      rest_after_listening(state);
    }
    return;
  }
  if (!heard->has_value()) {
    request_voice_state(state, S::conversation_idle);
    request_voice_state(state, S::armed);
  }
}

}  // namespace mirevast::voice
