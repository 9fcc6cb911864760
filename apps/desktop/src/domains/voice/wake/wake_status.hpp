#pragma once
// What the wake-word listener does right now, as the pages show it: off, starting, listening
// (its helper runs and hears the microphone) or failed, with the reason. The stored setting
// says only what the user wants; this says whether the wake word is heard. The listener sets it
// at each step of its life, and every change goes out as the event "voice-wake-status-changed".

#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "platform/voice_error.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::voice {

struct VoiceRuntime;

enum class WakeState { off, starting, listening, failed };

struct WakeStatus {
  WakeState state = WakeState::off;
  // Why it failed: "no_microphone", "no_audio_service", "audio_device", "model_missing",
  // "helper" (the helper could not be started or understood) or "ended" (it died without
  // saying why).
  std::string reason = {};
  // The microphone asked for (no_microphone, empty for the default one), the model folder
  // (model_missing), the German text of the failure (helper); empty otherwise.
  std::string detail = {};

  bool operator==(const WakeStatus&) const = default;
};

inline constexpr std::string_view kWakeStatusEvent = "voice-wake-status-changed";

// {"state"} and, when failed, "reason" and "detail".
Json wake_status_json(const WakeStatus& status);

// A failure of the helper, by its kind; the device is the one it was to listen on.
WakeStatus failed_wake_status(const platform::VoiceError& error,
                              const std::optional<std::string>& device);

WakeStatus current_wake_status(VoiceRuntime& voice);

// Sends the status as it is now. Announcements go out one at a time and each reads the
// status afresh, so the last one sent is never older than the last change.
void announce_wake_status(runtime::AppState& state);

}  // namespace mirevast::voice
