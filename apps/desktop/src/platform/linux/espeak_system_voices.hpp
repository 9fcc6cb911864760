#pragma once
// The system voices on Linux: the German voices of espeak-ng, spoken in this process. An MBROLA
// voice counts only when its voice data is installed, since the library lists it either way.
// Each gender's German voices are the installed ones of that gender, then espeak-ng's own
// German voice in a few of its variants of that gender ("gmw/de+f1").

#include <filesystem>

#include "platform/system_voices.hpp"

namespace mirevast::platform {

class EspeakSystemVoices : public SystemVoices {
 public:
  // Where MBROLA voice data lies (one folder per voice: "de2", …).
  explicit EspeakSystemVoices(std::filesystem::path mbrola_dir = "/usr/share/mbrola");

  std::expected<std::string, VoiceError> find_german_male_voice() override;
  std::expected<std::vector<std::string>, VoiceError> german_voices(VoiceGender gender) override;
  std::expected<std::string, VoiceError> synthesize(std::string_view text, float length_scale,
                                                    const std::atomic<bool>* stop,
                                                    std::string_view voice) override;

 private:
  // Whether the voice is one of german_voices'.
  bool offers(const std::string& voice);

  std::filesystem::path mbrola_dir_;
};

}  // namespace mirevast::platform
