#pragma once
// The voice system's own state for the whole run: its long-lived objects (microphone, engines,
// output, wake-word helper), the dialog state, the platform services only it uses and the
// address of the system's own voice service. Made once by the composition root; reached as
// state.service<voice::VoiceService>().

#include <memory>
#include <string>
#include <utility>

#include "domains/voice/voice_platform.hpp"
#include "domains/voice/voice_runtime.hpp"
#include "domains/voice/voice_state.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::voice {

struct VoiceService {
  // A blank base: this build has no voice service.
  explicit VoiceService(std::string base = {}, VoicePlatform services = {})
      : service_base(std::move(base)), platform(std::move(services)) {}

  // The base address of the system's own voice service, from the build configuration.
  std::string service_base;
  VoicePlatform platform;
  VoiceRuntime runtime;
  // Shared with the voice threads; its lock is never held together with the runtime's.
  std::shared_ptr<VoiceStateCell> dialog_state = std::make_shared<VoiceStateCell>();
};

inline VoiceRuntime& voice_runtime(const runtime::AppState& state) {
  return state.service<VoiceService>().runtime;
}

inline VoicePlatform& voice_platform(const runtime::AppState& state) {
  return state.service<VoiceService>().platform;
}

inline VoiceStateCell& dialog_state_cell(const runtime::AppState& state) {
  return *state.service<VoiceService>().dialog_state;
}

}  // namespace mirevast::voice
