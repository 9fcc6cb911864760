/*
 * Plays the answer to a wake word and returns when it is over. play_wake_acknowledgment loads the
 * speech-output settings, prepares the player and then plays the tone and the voice, one after the
 * other. Both pass through play_samples_to_end, which waits for the player to run empty, so the
 * tone has ended before the spoken word is synthesized. Synthesis and waiting are handed to the
 * blocking pool.
 */
#include "domains/voice/wake/wake_acknowledgment.hpp"

#include "domains/voice/blocking_work.hpp"
#include "domains/voice/local_voice.hpp"
#include "domains/voice/speech/playback_sink.hpp"
#include "domains/voice/stored_section.hpp"
#include "domains/voice/wake/wake_tone.hpp"
#include "logging/logging.hpp"
#include "platform/sound_source.hpp"

namespace mirevast::voice {

namespace {

constexpr std::string_view kTarget = "mirevast::voice::wake";
constexpr std::string_view kSpokenAcknowledgment = "Ja?";

bool with_tone(WakeAcknowledgment acknowledgment) {
  return acknowledgment == WakeAcknowledgment::sound || acknowledgment == WakeAcknowledgment::both;
}

bool with_voice(WakeAcknowledgment acknowledgment) {
  return acknowledgment == WakeAcknowledgment::voice || acknowledgment == WakeAcknowledgment::both;
}

// Missing voice, failed synthesis: the user hears no "Ja?", and nothing is said about it.
// Starting the voice's helper blocks as the synthesis does, so both run on the blocking pool.
void speak_acknowledgment(runtime::AppState& state,
                          const std::shared_ptr<platform::AudioPlayer>& player) {
  // The result is empty when there is no engine, when synthesis fails or when the pool's fallback
  // answers; in each case the playback below is skipped.
  auto audio = wait_on_blocking_pool(
      state,
      [&state]() -> std::optional<platform::SpeechAudio> {
        auto engine = use_default_local_voice(state);
        if (!engine) {
          return std::nullopt;
        }
        auto spoken = (*engine)->synthesize(kSpokenAcknowledgment, 1.0F);
        return spoken ? std::optional(std::move(*spoken)) : std::nullopt;
      },
      [](const std::string&) -> std::optional<platform::SpeechAudio> { return std::nullopt; });
  if (audio) {
    play_samples_to_end(state, player, std::move(audio->samples), audio->sample_rate);
  }
}

}  // namespace

void play_samples_to_end(runtime::AppState& state,
                         const std::shared_ptr<platform::AudioPlayer>& player,
                         std::vector<float> samples, std::uint32_t sample_rate) {
  if (sample_rate == 0) {
    return;
  }
  // One channel, so the rate alone gives the length: 12000 samples at a rate of 24000 last half a
  // second.
  player->append(std::make_unique<platform::SamplesSource>(std::move(samples), 1, sample_rate));
  // The task holds its own shared pointer, which keeps the player alive for as long as it waits.
  wait_on_blocking_pool(
      state, [player] { player->wait_until_empty(); }, [](const std::string&) {});
}

void play_wake_acknowledgment(runtime::AppState& state, WakeAcknowledgment acknowledgment) {
  // Unreadable settings fall back to the defaults, volume 1.0 and no named output device, so the
  // answer can still play. The enabled and auto_speak switches play no part here.
  const TtsSettings settings = load_stored(state, load_tts_settings).value_or(TtsSettings{});
  auto player = playback_sink(state, settings.output_device);
  if (!player) {
    logging::warn(kTarget, "wake acknowledgment: " + user_text(player.error()));
    return;
  }
  (*player)->set_volume(settings.volume);
  (*player)->play();  // a stop of speech output leaves it paused
  // Two separate tests rather than a choice: "both" passes this one and the next, "none" passes
  // neither.
  if (with_tone(acknowledgment)) {
    play_samples_to_end(state, *player, generate_tone(kAcknowledgmentToneMs, kAcknowledgmentToneHz),
                        kToneRate);
  }
  if (with_voice(acknowledgment)) {
    speak_acknowledgment(state, *player);
  }
}

}  // namespace mirevast::voice
