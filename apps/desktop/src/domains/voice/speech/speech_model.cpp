#include "domains/voice/speech/speech_model.hpp"

#include <system_error>

#include "base/try.hpp"
#include "domains/voice/voice_service.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::voice {

namespace {

std::shared_ptr<platform::Transcriber> cached_transcriber(VoiceRuntime& voice) {
  const std::lock_guard lock(voice.mutex);
  return voice.transcriber;
}

}  // namespace

bool something_at(const std::filesystem::path& path) {
  std::error_code ec;
  const auto status = std::filesystem::status(path, ec);
  return !ec && status.type() != std::filesystem::file_type::not_found;
}

std::expected<std::filesystem::path, VoiceError> speech_model_path(const runtime::AppState& state) {
  if (state.data_dir.empty()) {
    return std::unexpected(VoiceError{VoiceError::Kind::data_folder_unknown, {}});
  }
  return state.data_dir / runtime::kModelsFolder / "ggml-small.bin";
}

bool local_stt_model_available(const runtime::AppState& state) {
  const auto path = speech_model_path(state);
  return path && something_at(*path);
}

std::expected<std::shared_ptr<platform::Transcriber>, VoiceError> load_transcriber(
    runtime::AppState& state) {
  if (auto cached = cached_transcriber(voice_runtime(state))) {
    return cached;
  }
  MIREVAST_TRY(const std::filesystem::path path, speech_model_path(state));
  if (!something_at(path) || !voice_platform(state).transcriber_loader) {
    return std::unexpected(VoiceError{VoiceError::Kind::model_missing, {}});
  }
  auto loaded = voice_platform(state).transcriber_loader(path);
  if (!loaded) {
    return std::unexpected(
        VoiceError{VoiceError::Kind::model_load, platform::describe(loaded.error())});
  }
  VoiceRuntime& voice = voice_runtime(state);
  const std::lock_guard lock(voice.mutex);
  voice.transcriber = *loaded;
  return *loaded;
}

}  // namespace mirevast::voice
