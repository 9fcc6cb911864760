#include "domains/voice/hands_free_turn.hpp"

#include "domains/voice/listening_turn.hpp"
#include "domains/voice/speech/speech_output.hpp"
#include "domains/voice/state_machine.hpp"
#include "domains/voice/stored_section.hpp"
#include "domains/voice/voice_service.hpp"
#include "domains/voice/voice_settings.hpp"
#include "domains/voice/wake/wake_listener.hpp"
#include "logging/logging.hpp"

namespace mirevast::voice {

namespace {

constexpr std::string_view kTarget = "mirevast::voice::hands_free_turn";

}  // namespace

void interrupt_for_barge_in(runtime::AppState& state) {
  request_voice_state(state, VoiceDialogState::barge_in_detected);
  stop_speaking(voice_runtime(state));
  request_voice_state(state, VoiceDialogState::interrupting);
  request_voice_state(state, VoiceDialogState::listening);
}

void run_hands_free_turn(runtime::AppState& state) {
  send_wake_command(voice_runtime(state), platform::WakeCommand::pause);
  const VoiceSettings settings = load_stored(state, load_voice_settings).value_or(VoiceSettings{});
  ListeningTurn turn;
  turn.device_name = settings.input_device;
  turn.sensitivity = settings.vad_sensitivity;
  turn.max_wait = kHandsFreeWait;
  turn.stop_on_speech_end = true;
  turn.sink = VoiceEventSink::as_events(state.events);
  const auto heard = run_listening_turn(state, std::move(turn));
  send_wake_command(voice_runtime(state), platform::WakeCommand::resume);
  if (!heard) {
    logging::warn(kTarget, "hands-free listening failed: " + user_text(heard.error()));
  }
}

void run_barge_in_turn(runtime::AppState& state) {
  interrupt_for_barge_in(state);
  run_hands_free_turn(state);
}

}  // namespace mirevast::voice
