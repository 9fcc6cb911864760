/*
 * Listens to the microphone during a spoken answer and starts a barge-in turn once speech is
 * detected. The installed callback starts a detached thread for each monitor. That thread reads
 * the settings, waits, opens a capture and takes its events from a queue until speech starts, the
 * queue closes or the dialog state is no longer speaking.
 */
#include "domains/voice/barge_in_monitor.hpp"

#include <algorithm>
#include <thread>
#include <variant>

#include "domains/voice/capture/capture.hpp"
#include "domains/voice/hands_free_turn.hpp"
#include "domains/voice/state_machine.hpp"
#include "domains/voice/stored_section.hpp"
#include "domains/voice/voice_service.hpp"
#include "domains/voice/voice_settings.hpp"
#include "logging/logging.hpp"

namespace mirevast::voice {

namespace {

constexpr std::string_view kTarget = "mirevast::voice::barge_in_monitor";

bool still_speaking(runtime::AppState& state) {
  return current_voice_state(dialog_state_cell(state)) == VoiceDialogState::speaking;
}

// Whether the user started to talk while the assistant spoke.
bool user_started_talking(runtime::AppState& state, QueueReceiver<CaptureEvent>& events) {
  while (still_speaking(state)) {
    // The wait is limited to 200 ms so that the dialog state is looked at again even when no event
    // arrives.
    auto received = events.receive_until(std::chrono::steady_clock::now() + kMonitorEventWait);
    if (received.message) {
      if (std::holds_alternative<capture_events::SpeechStarted>(*received.message)) {
        return true;
      }
      continue;  // levels, the end of speech and errors change nothing
    }
    if (received.closed) {
      return false;
    }
  }
  return false;
}

}  // namespace

// 0.5 becomes 0.8, while 0.9 is capped at 1.0.
float monitor_sensitivity(float vad_sensitivity) {
  return std::min(vad_sensitivity + kMonitorSensitivityRaise, 1.0F);
}

void run_barge_in_monitor(runtime::AppState& state) {
  const auto wake = load_stored(state, load_wake_word_settings);
  if (!wake || !wake->enabled || wake->barge_in_mode != BargeInMode::natural) {
    return;
  }
  std::this_thread::sleep_for(kMonitorStartDelay);
  // An answer that ended during the delay does not open the microphone.
  if (!still_speaking(state)) {
    return;
  }
  // Unreadable voice settings do not stop the monitor: it then runs with sensitivity 0.6 and no
  // device named.
  const auto voice = load_stored(state, load_voice_settings);
  const float sensitivity =
      voice ? monitor_sensitivity(voice->vad_sensitivity) : kMonitorFallbackSensitivity;
  const std::optional<std::string> device = voice ? voice->input_device : std::nullopt;
  auto [sender, events] = make_message_queue<CaptureEvent>();
  auto capture = start_capture(voice_platform(state).audio, device, sensitivity, std::move(sender));
  if (!capture) {
    logging::debug(kTarget, "natural barge-in monitor: " + user_text(capture.error()));
    return;
  }
  const bool interrupted = user_started_talking(state, events);
  // The monitor's own capture is stopped before the turn begins, so it does not keep listening
  // through it.
  capture->stop();
  if (interrupted) {
    run_barge_in_turn(state);
  }
}

void spawn_barge_in_monitor(runtime::AppState& state) {
  std::thread([&state] { run_barge_in_monitor(state); }).detach();
}

void install_barge_in_monitor(runtime::AppState& state) {
  VoiceRuntime& voice = voice_runtime(state);
  // The callback is replaced under the runtime's mutex.
  const std::lock_guard lock(voice.mutex);
  voice.speaking_started = [&state] { spawn_barge_in_monitor(state); };
}

}  // namespace mirevast::voice
