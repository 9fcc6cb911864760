#include "platform/linux/espeak_system_voices.hpp"

#include <system_error>

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "platform/linux/espeak_speech.hpp"
#include "platform/linux/wav_file.hpp"

namespace mirevast::platform {

namespace {

constexpr std::string_view kMbrolaPrefix = "mb/mb-";

bool is_german(std::string_view language) {
  if (language.size() < 2) {
    return false;
  }
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return lower(language[0]) == 'd' && lower(language[1]) == 'e';
}

bool installed(const EspeakVoice& voice, const std::filesystem::path& mbrola_dir) {
  if (!voice.identifier.starts_with(kMbrolaPrefix)) {
    return true;
  }
  std::error_code ec;
  return std::filesystem::exists(mbrola_dir / voice.identifier.substr(kMbrolaPrefix.size()), ec);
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

std::expected<std::string, VoiceError> EspeakSystemVoices::synthesize(
    std::string_view text, float length_scale, const std::atomic<bool>* stop) {
  if (base::trim_white_space(text).empty()) {
    return std::unexpected(synthesis_failure(std::string(kNoTextToRead)));
  }
  MIREVAST_TRY(const std::string voice, find_german_male_voice());
  auto speech =
      espeak_speak(voice, text, espeak_words_per_minute(speaking_rate(length_scale)), stop);
  if (!speech) {
    return std::unexpected(
        synthesis_failure("Sprachausgabe fehlgeschlagen: " + speech.error().detail));
  }
  if (speech->cancelled) {
    return std::unexpected(synthesis_failure(std::string(kSynthesisStopped)));
  }
  if (speech->samples.empty()) {
    return std::unexpected(synthesis_failure("Windows hat keine Audiodaten geliefert."));
  }
  return pcm16_wav(speech->samples, speech->sample_rate);
}

}  // namespace mirevast::platform
