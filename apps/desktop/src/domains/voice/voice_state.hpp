#pragma once
// The one voice dialog state of the application, in a cell of its own with its own lock. The
// voice domain decides which changes are allowed; this only holds the value.

#include <cstdint>
#include <mutex>

namespace mirevast::voice {

// The index is the stored value; the front end reads the names of the voice domain.
enum class VoiceDialogState : std::uint8_t {
  disabled,
  initializing,
  armed,
  wake_detected,
  acknowledging,
  listening,
  speech_detected,
  transcribing,
  processing,
  speaking,
  barge_in_detected,
  interrupting,
  follow_up_listening,
  conversation_idle,
  error,
  shutting_down,
};

inline constexpr std::size_t kVoiceDialogStateCount = 16;

struct VoiceStateCell {
  std::mutex mutex;
  VoiceDialogState value = VoiceDialogState::disabled;
};

}  // namespace mirevast::voice
