#pragma once
// The speech synthesizer of libespeak-ng, in this process. The library keeps one synthesizer
// for the whole process, so every call here takes one process-wide lock: concurrent callers
// speak one after the other.

#include <atomic>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "platform/voice_error.hpp"

namespace mirevast::platform {

struct EspeakVoice {
  std::string identifier;              // "gmw/de", "mb/mb-de2"
  std::vector<std::string> languages;  // "de", "de-at", … in the voice's order
  bool male = false;
};

struct EspeakSpeech {
  std::vector<std::int16_t> samples;  // one channel
  std::uint32_t sample_rate = 0;
  bool cancelled = false;  // the flag stopped it; samples holds what came before
};

// The installed voices, in the library's order.
std::expected<std::vector<EspeakVoice>, VoiceError> espeak_voices();

// The variants a voice can be spoken in ("!v/f1", …), each with its gender; a voice takes one
// as "<voice>+<name>" ("gmw/de+f1").
std::expected<std::vector<EspeakVoice>, VoiceError> espeak_variants();

// Words per minute for a tempo factor (1.0: the library's normal 175), held to what the
// library takes (80 to 450).
int espeak_words_per_minute(double tempo);

// Speaks the text (UTF-8) with the voice; `cancel`, when given, is looked at after each piece
// of audio the library hands over.
std::expected<EspeakSpeech, VoiceError> espeak_speak(std::string_view voice, std::string_view text,
                                                     int words_per_minute,
                                                     const std::atomic<bool>* cancel = nullptr);

}  // namespace mirevast::platform
