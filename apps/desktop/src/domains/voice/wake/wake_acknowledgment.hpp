#pragma once
// How a wake word heard while idle is answered before the microphone opens: a short tone, a
// spoken "Ja?" in the default local voice, both (the tone first) or nothing, on the one audio
// output at the speech-output volume. Nothing here stops the dialog: a sound that cannot play
// is logged or skipped and the listening goes on.

#include <cstdint>
#include <memory>
#include <vector>

#include "domains/voice/voice_settings.hpp"
#include "platform/audio_player.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::voice {

// Returns when the acknowledgment has been played.
void play_wake_acknowledgment(runtime::AppState& state, WakeAcknowledgment acknowledgment);

// Queues the mono samples after what the player already has and waits until all of it has
// played. A rate of 0 plays nothing.
void play_samples_to_end(runtime::AppState& state,
                         const std::shared_ptr<platform::AudioPlayer>& player,
                         std::vector<float> samples, std::uint32_t sample_rate);

}  // namespace mirevast::voice
