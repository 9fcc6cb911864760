// The speech recognition module: pocketsphinx, opened when a recognizer is first loaded.
#include "platform/linux/engine_entries.hpp"
#include "platform/linux/pocketsphinx_transcriber.hpp"

std::expected<std::shared_ptr<mirevast::platform::Transcriber>, mirevast::platform::VoiceError>
mirevast_speech_recognition(const std::filesystem::path& model) {
  return mirevast::platform::load_pocketsphinx_transcriber(model);
}
