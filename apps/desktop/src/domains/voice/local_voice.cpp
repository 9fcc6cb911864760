/*
 * Finds the speech engine of a voice, or starts it from the voice's two files and remembers it by
 * id in the voice runtime. The runtime's mutex guards both the engine map and the current engine;
 * it is held just for the lookup and the store, not while an engine starts, so other users of the
 * runtime aren't blocked by a slow launch.
 */
#include "domains/voice/local_voice.hpp"

#include <mutex>
#include <system_error>

#include "domains/voice/voice_service.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::voice {

namespace {

// A file counts when its metadata can be read.
bool metadata_readable(const std::filesystem::path& path) {
  std::error_code ec;
  (void)std::filesystem::status(path, ec);
  return !ec;
}

std::shared_ptr<platform::SpeechEngine> cached_engine(VoiceRuntime& voice,
                                                      const std::string& voice_id) {
  const std::lock_guard lock(voice.mutex);
  const auto found = voice.speech_engines.find(voice_id);
  // Returns a shared_ptr of its own, so the engine stays alive after the lock is gone; null means
  // not cached.
  return found == voice.speech_engines.end() ? nullptr : found->second;
}

}  // namespace

bool is_voice_id(std::string_view voice_id) {
  // Dots are allowed singly, so ".." needs its own test: "a.b" passes, "a..b" does not. A slash
  // fails in the loop below.
  if (voice_id.empty() || voice_id.find("..") != std::string_view::npos) {
    return false;
  }
  for (const char c : voice_id) {
    const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-';
    if (!allowed) {
      return false;
    }
  }
  return true;
}

std::expected<std::shared_ptr<platform::SpeechEngine>, VoiceError> local_voice_engine(
    runtime::AppState& state, std::string_view voice_id) {
  const std::string id(voice_id);
  if (auto cached = cached_engine(voice_runtime(state), id)) {
    return cached;
  }
  // Must stay ahead of the path building below, which puts the id into file names unchanged.
  if (!is_voice_id(id)) {
    return std::unexpected(VoiceError{VoiceError::Kind::voice_id_invalid, id});
  }
  if (state.data_dir.empty()) {
    return std::unexpected(VoiceError{VoiceError::Kind::data_folder_unknown});
  }
  const auto voices = state.data_dir / runtime::kModelsFolder / "voices";
  const auto model = voices / (id + ".onnx");
  const auto config = voices / (id + ".onnx.json");
  // Both files are required: id "x" needs "x.onnx" and "x.onnx.json" in the voices folder.
  if (!metadata_readable(model) || !metadata_readable(config)) {
    return std::unexpected(VoiceError{VoiceError::Kind::local_voice_missing, model.string()});
  }
  if (!voice_platform(state).speech_launcher) {
    return std::unexpected(
        VoiceError{VoiceError::Kind::local_voice_unloaded, "Keine lokale Sprachausgabe."});
  }
  auto engine = voice_platform(state).speech_launcher(model, config);
  if (!engine) {
    return std::unexpected(
        VoiceError{VoiceError::Kind::local_voice_unloaded, platform::describe(engine.error())});
  }
  VoiceRuntime& voice = voice_runtime(state);
  const std::lock_guard lock(voice.mutex);
  voice.speech_engines[id] = *engine;
  return *engine;
}

std::expected<std::shared_ptr<platform::SpeechEngine>, VoiceError> use_default_local_voice(
    runtime::AppState& state) {
  auto engine = local_voice_engine(state, kDefaultLocalVoice);
  if (!engine) {
    return engine;
  }
  VoiceRuntime& voice = voice_runtime(state);
  // Locked only after local_voice_engine has returned, because that function takes the same mutex
  // itself. If it failed, the current engine stays as it was.
  const std::lock_guard lock(voice.mutex);
  voice.speech_engine = *engine;
  return engine;
}

}  // namespace mirevast::voice
