/*
 * Lists espeak-ng's voices and turns text into 16-bit samples held in memory. Whatever touches the
 * library takes the lock first, then makes sure the library is started, and only then uses its
 * global state; the tempo conversion is plain arithmetic and needs neither. During synthesis the
 * library hands each piece of audio to a callback, and the user data passed along ties that
 * callback to the result being filled and to the caller's cancel flag.
 */
#include "platform/linux/espeak_speech.hpp"
#include "base/try.hpp"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace mirevast::platform {

namespace {

// A std::mutex is not recursive: start_library relies on its caller's lock and would deadlock if
// it took the lock again.
std::mutex& library_lock() {
  static std::mutex lock;
  return lock;
}

// The library's sample rate once it is set up (with the lock held); the library stays set up
// for the rest of the process.
std::expected<std::uint32_t, VoiceError> start_library() {
  static int rate = 0;
  if (rate <= 0) {
    // Without espeakINITIALIZE_DONT_EXIT the library would end the whole process when its data is
    // missing. A failure leaves the rate at 0, so the next call tries again.
    rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
    if (rate <= 0) {
      rate = 0;
      return std::unexpected(synthesis_failure("die Sprachdaten von espeak-ng fehlen"));
    }
  }
  return static_cast<std::uint32_t>(rate);
}

struct Collecting {
  EspeakSpeech* speech;
  const std::atomic<bool>* cancel;
};

int on_audio(short* wav, int count, espeak_EVENT* events) {
  auto& collecting = *static_cast<Collecting*>(events->user_data);
  // The library marks the end of synthesis with a null wav, which adds nothing.
  if (wav != nullptr && count > 0) {
    collecting.speech->samples.insert(collecting.speech->samples.end(), wav, wav + count);
  }
  if (collecting.cancel != nullptr && collecting.cancel->load()) {
    collecting.speech->cancelled = true;
    return 1;  // the library stops synthesizing
  }
  return 0;
}

std::string error_text(espeak_ERROR error) {
  return "Fehler " + std::to_string(static_cast<int>(error)) + " von espeak-ng";
}

// The languages of one voice entry: each a priority byte, the name, a zero byte; a zero byte
// ends the list.
std::vector<std::string> languages_of(const char* list) {
  std::vector<std::string> languages;
  while (list != nullptr && *list != '\0') {
    const std::string name(list + 1);
    languages.push_back(name);
    // Steps over priority byte, name and zero byte: for "de" that is 1 + 2 + 1 = 4 bytes, landing
    // on the next priority byte or on the zero that ends the list.
    list += 1 + name.size() + 1;
  }
  return languages;
}

// The voices the library lists for the given voice description (none: every voice but the
// variants).
std::expected<std::vector<EspeakVoice>, VoiceError> listed_voices(espeak_VOICE* spec) {
  const std::lock_guard lock(library_lock());
  MIREVAST_TRY(start_library());
  std::vector<EspeakVoice> voices;
  // The entries belong to the library, so their strings are copied while the lock is still held.
  for (const espeak_VOICE** entry = espeak_ListVoices(spec); entry != nullptr && *entry; ++entry) {
    const espeak_VOICE& voice = **entry;
    voices.push_back({voice.identifier != nullptr ? voice.identifier : "",
                      languages_of(voice.languages), voice.gender == 1});
  }
  return voices;
}

}  // namespace

std::expected<std::vector<EspeakVoice>, VoiceError> espeak_voices() {
  return listed_voices(nullptr);
}

std::expected<std::vector<EspeakVoice>, VoiceError> espeak_variants() {
  espeak_VOICE spec{};
  spec.languages = "variant";
  return listed_voices(&spec);
}

int espeak_words_per_minute(double tempo) {
  // Tempo 1.2 gives 175 × 1.2 = 210; tempo 3.0 gives 525, held to 450. The clamp comes before the
  // cast because converting a double outside int's range is undefined; a NaN or infinite product
  // falls back to the normal rate.
  const double wanted = std::round(espeakRATE_NORMAL * tempo);
  if (!std::isfinite(wanted)) {
    return espeakRATE_NORMAL;
  }
  return static_cast<int>(
      std::clamp(wanted, double{espeakRATE_MINIMUM}, double{espeakRATE_MAXIMUM}));
}

std::expected<EspeakSpeech, VoiceError> espeak_speak(std::string_view voice, std::string_view text,
                                                     int words_per_minute,
                                                     const std::atomic<bool>* cancel) {
  const std::lock_guard lock(library_lock());
  MIREVAST_TRY(const std::uint32_t rate, start_library());
  const std::string voice_name(voice);
  // Voice and rate stay set in the shared synthesizer, so both are set on every call instead of
  // being inherited from the previous caller.
  if (const espeak_ERROR set = espeak_SetVoiceByName(voice_name.c_str()); set != EE_OK) {
    return std::unexpected(
        synthesis_failure("Stimme „" + voice_name + "“ nicht setzbar: " + error_text(set)));
  }
  if (const espeak_ERROR set = espeak_SetParameter(espeakRATE, words_per_minute, 0); set != EE_OK) {
    return std::unexpected(
        synthesis_failure("Sprechgeschwindigkeit nicht setzbar: " + error_text(set)));
  }
  EspeakSpeech speech;
  speech.sample_rate = rate;
  Collecting collecting{&speech, cancel};
  espeak_SetSynthCallback(on_audio);
  const std::string input(text);
  // In synchronous mode this returns only after the last callback, so the locals that collecting
  // points to outlive their use. The size counts the closing zero byte.
  const espeak_ERROR spoken = espeak_Synth(input.c_str(), input.size() + 1, 0, POS_CHARACTER, 0,
                                           espeakCHARS_UTF8, nullptr, &collecting);
  if (spoken != EE_OK) {
    return std::unexpected(synthesis_failure(error_text(spoken)));
  }
  return speech;
}

}  // namespace mirevast::platform
