// The sound module: libpulse, opened at the first device listed or stream opened.
#include "platform/linux/engine_entries.hpp"
#include "platform/linux/pulse_audio_host.hpp"

std::shared_ptr<mirevast::platform::AudioHost> mirevast_sound(const std::string& client_name) {
  return std::make_shared<mirevast::platform::PulseAudioHost>(client_name);
}
