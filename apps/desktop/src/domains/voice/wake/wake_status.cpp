/*
 * Carries the wake status from the voice runtime to the pages. The listener changes the stored
 * value under the runtime's lock and then has it announced, which reads it back and emits it as
 * JSON. Helper failures are first mapped from their kind to a reason string, and that reason
 * decides what the detail holds.
 */
#include "domains/voice/wake/wake_status.hpp"

#include <mutex>

#include "domains/voice/voice_service.hpp"
#include "runtime/events.hpp"

namespace mirevast::voice {

namespace {

std::string_view state_name(WakeState state) {
  switch (state) {
    case WakeState::off:
      return "off";
    case WakeState::starting:
      return "starting";
    case WakeState::listening:
      return "listening";
    case WakeState::failed:
      break;
  }
  return "failed";
}

std::string_view reason_of(platform::VoiceError::Kind kind) {
  using Kind = platform::VoiceError::Kind;
  switch (kind) {
    case Kind::no_microphone:
      return "no_microphone";
    case Kind::no_audio_service:
      return "no_audio_service";
    case Kind::audio_device:
    case Kind::microphone_permission:
      return "audio_device";
    // Kinds not named above share this reason; the error's own text then goes into the detail and
    // tells them apart.
    default:
      return "helper";
  }
}

}  // namespace

Json wake_status_json(const WakeStatus& status) {
  Json json{{"state", state_name(status.state)}};
  if (status.state == WakeState::failed) {
    json["reason"] = status.reason;
    json["detail"] = status.detail;
  }
  return json;
}

WakeStatus failed_wake_status(const platform::VoiceError& error,
                              const std::optional<std::string>& device) {
  WakeStatus status{WakeState::failed, std::string(reason_of(error.kind))};
  if (status.reason == "no_microphone") {
    status.detail = device.value_or("");
  } else if (status.reason == "helper") {
    status.detail = error.detail;
  }
  return status;
}

WakeStatus current_wake_status(VoiceRuntime& voice) {
  const std::lock_guard lock(voice.mutex);
  return voice.wake_status;
}

void announce_wake_status(runtime::AppState& state) {
  VoiceRuntime& voice = voice_runtime(state);
  // Held across both reading and emitting: otherwise one thread could read "starting", another
  // send "listening", and the first then send its older "starting" last.
  const std::lock_guard announcing(voice.wake_status_announcing);
  const WakeStatus now = current_wake_status(voice);
  if (state.events) {
    state.events->emit(kWakeStatusEvent, wake_status_json(now));
  }
}

}  // namespace mirevast::voice
