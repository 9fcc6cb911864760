/*
 * Chooses among espeak-ng's German voices and speaks text with one of them, returning the result
 * as WAV bytes. A request without a voice takes the first suitable male one; a named voice must
 * first be found in the lists for the two genders. Those lists are built afresh from the library
 * on every call, so nothing is cached and the only state kept is the MBROLA folder. Each library
 * call takes and releases the process-wide lock by itself, so a listing and the speech that
 * follows are separate steps.
 */
#include "platform/linux/espeak_system_voices.hpp"

#include <algorithm>
#include <array>
#include <span>
#include <system_error>

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "platform/linux/espeak_speech.hpp"
#include "platform/linux/wav_file.hpp"

namespace mirevast::platform {

namespace {

constexpr std::string_view kMbrolaPrefix = "mb/mb-";
constexpr std::string_view kVariantPrefix = "!v/";
// The variants that give espeak-ng's German voice a further male or female voice, in order.
constexpr std::array<std::string_view, 1> kMaleVariants = {"m3"};
constexpr std::array<std::string_view, 2> kFemaleVariants = {"f1", "f3"};

// Compares only the first two letters, ignoring ASCII case, so "de", "DE" and "de-at" all match.
// Shorter names are turned away before they are indexed.
bool is_german(std::string_view language) {
  if (language.size() < 2) {
    return false;
  }
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return lower(language[0]) == 'd' && lower(language[1]) == 'e';
}

// Voices outside MBROLA need no extra data and always count. For "mb/mb-de2" the prefix is cut off
// and the folder "de2" is looked up in mbrola_dir.
bool installed(const EspeakVoice& voice, const std::filesystem::path& mbrola_dir) {
  if (!voice.identifier.starts_with(kMbrolaPrefix)) {
    return true;
  }
  // With the error code exists does not throw: a folder that cannot be examined counts as not
  // installed.
  std::error_code ec;
  return std::filesystem::exists(mbrola_dir / voice.identifier.substr(kMbrolaPrefix.size()), ec);
}

bool speaks_german(const EspeakVoice& voice) {
  return std::any_of(voice.languages.begin(), voice.languages.end(), is_german);
}

// Size, prefix and ending together demand exactly prefix plus name: "f1" matches "!v/f1" (3 + 2 =
// 5 characters). Without the size check a longer identifier with the same ending would match too.
bool has_variant(const std::vector<EspeakVoice>& variants, std::string_view name) {
  return std::any_of(variants.begin(), variants.end(), [name](const EspeakVoice& variant) {
    return variant.identifier.size() == kVariantPrefix.size() + name.size() &&
           variant.identifier.starts_with(kVariantPrefix) && variant.identifier.ends_with(name);
  });
}

}  // namespace

EspeakSystemVoices::EspeakSystemVoices(std::filesystem::path mbrola_dir)
    : mbrola_dir_(std::move(mbrola_dir)) {}

std::expected<std::string, VoiceError> EspeakSystemVoices::find_german_male_voice() {
  auto voices = espeak_voices();
  if (!voices) {
    return std::unexpected(
        synthesis_failure("Windows-Stimmen nicht abrufbar: " + voices.error().detail));
  }
  // The library's order decides: the first installed male voice with any German language wins.
  // Variants are not considered here.
  for (const EspeakVoice& voice : *voices) {
    if (!voice.male || !installed(voice, mbrola_dir_)) {
      continue;
    }
    for (const std::string& language : voice.languages) {
      if (is_german(language)) {
        return voice.identifier;
      }
    }
  }
  return std::unexpected(synthesis_failure(std::string(kNoGermanMaleVoice)));
}

// A gender whose list cannot be fetched counts as not offering the voice, so a library failure
// shows up as false and not as an error.
bool EspeakSystemVoices::offers(const std::string& voice) {
  for (const VoiceGender gender : {VoiceGender::male, VoiceGender::female}) {
    auto voices = german_voices(gender);
    if (voices && std::find(voices->begin(), voices->end(), voice) != voices->end()) {
      return true;
    }
  }
  return false;
}

std::expected<std::vector<std::string>, VoiceError> EspeakSystemVoices::german_voices(
    VoiceGender gender) {
  auto voices = espeak_voices();
  if (!voices) {
    return std::unexpected(synthesis_failure("Die Stimmen von espeak-ng sind nicht abrufbar: " +
                                             voices.error().detail));
  }
  const bool male = gender == VoiceGender::male;
  std::vector<std::string> found;
  // Points into voices, which must stay unchanged until the variant names are built below.
  const EspeakVoice* own = nullptr;  // espeak-ng's own German voice, which takes variants
  for (const EspeakVoice& voice : *voices) {
    if (!speaks_german(voice) || !installed(voice, mbrola_dir_)) {
      continue;
    }
    if (voice.male == male) {
      found.push_back(voice.identifier);
    }
    // Picked whatever its gender, since the variant sets the gender heard: a male "gmw/de" is
    // missing from the female list itself but still yields "gmw/de+f1" there.
    if (own == nullptr && !voice.identifier.starts_with(kMbrolaPrefix)) {
      own = &voice;
    }
  }
  if (own == nullptr) {
    return found;
  }
  auto variants = espeak_variants();
  // Variants are an addition: when they cannot be listed, the voices found so far are still a
  // valid answer.
  if (!variants) {
    return found;
  }
  for (const std::string_view name : male ? std::span<const std::string_view>(kMaleVariants)
                                          : std::span<const std::string_view>(kFemaleVariants)) {
    if (has_variant(*variants, name)) {
      found.push_back(own->identifier + "+" + std::string(name));
    }
  }
  return found;
}

std::expected<std::string, VoiceError> EspeakSystemVoices::synthesize(std::string_view text,
                                                                      float length_scale,
                                                                      const std::atomic<bool>* stop,
                                                                      std::string_view chosen) {
  // Trimming serves only this test; the text is spoken with its white space as given.
  if (base::trim_white_space(text).empty()) {
    return std::unexpected(synthesis_failure(std::string(kNoTextToRead)));
  }
  std::string voice(chosen);
  if (voice.empty()) {
    MIREVAST_TRY(voice, find_german_male_voice());
  } else if (!offers(voice)) {
    return std::unexpected(
        synthesis_failure("Die Stimme „" + voice + "“ gibt es auf diesem PC nicht."));
  }
  auto speech =
      espeak_speak(voice, text, espeak_words_per_minute(speaking_rate(length_scale)), stop);
  if (!speech) {
    return std::unexpected(
        synthesis_failure("Sprachausgabe fehlgeschlagen: " + speech.error().detail));
  }
  // Checked before the empty result, because a run stopped early may have delivered no samples and
  // would otherwise be reported as missing audio.
  if (speech->cancelled) {
    return std::unexpected(synthesis_failure(std::string(kSynthesisStopped)));
  }
  if (speech->samples.empty()) {
    return std::unexpected(synthesis_failure("Windows hat keine Audiodaten geliefert."));
  }
  return pcm16_wav(speech->samples, speech->sample_rate);
}

}  // namespace mirevast::platform
