// The system voices module: espeak-ng, opened when a system voice is first looked up or heard.
#include "platform/linux/engine_entries.hpp"
#include "platform/linux/espeak_system_voices.hpp"

std::shared_ptr<mirevast::platform::SystemVoices> mirevast_system_voices() {
  return std::make_shared<mirevast::platform::EspeakSystemVoices>();
}
