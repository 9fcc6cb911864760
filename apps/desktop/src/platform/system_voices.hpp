#pragma once
// The speech voices the operating system brings, as the voice output uses them: whether a German
// male voice is installed, and a text spoken by it as a WAV file in memory. Both calls block
// their thread until the platform is done; nothing is kept between calls, so a voice installed
// or removed while the program runs is noticed at the next call. Failures are VoiceError's
// synthesis, whose detail is a German text.

#include <atomic>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "platform/voice_error.hpp"

namespace mirevast::platform {

enum class VoiceGender { male, female };

class SystemVoices {
 public:
  virtual ~SystemVoices() = default;
  // The chosen voice's id, or why there is none.
  virtual std::expected<std::string, VoiceError> find_german_male_voice() = 0;
  // The German voices of that gender, always in the same order: the ids synthesize speaks
  // with. Empty when the platform has none.
  virtual std::expected<std::vector<std::string>, VoiceError> german_voices(VoiceGender gender) = 0;
  // The complete WAV file the platform produced for the text in that voice (empty: the German
  // male voice), spoken at the rate speaking_rate(length_scale). A stop flag, when given and
  // set, ends the synthesis early with kSynthesisStopped.
  virtual std::expected<std::string, VoiceError> synthesize(std::string_view text,
                                                            float length_scale,
                                                            const std::atomic<bool>* stop,
                                                            std::string_view voice) = 0;
};

inline constexpr std::string_view kNoTextToRead = "Kein Text zum Vorlesen.";
inline constexpr std::string_view kSynthesisStopped = "Die Sprachausgabe wurde abgebrochen.";
inline constexpr std::string_view kNoGermanMaleVoice =
    "Auf diesem Windows ist keine deutsche männliche Stimme installiert.";

// The platform's speaking rate, 1.0 being its normal pace: 1.35 / length_scale held to 0.5…6.0;
// 1.35 when the length scale is not a finite number above 0.
double speaking_rate(float length_scale);

}  // namespace mirevast::platform
