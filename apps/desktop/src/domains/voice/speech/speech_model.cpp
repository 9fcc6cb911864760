/*
 * Loads the recognizer from its model file and keeps the outcome, good or bad, for that version of
 * the file. load_transcriber reads the version, asks kept_outcome and goes to load_version only
 * when nothing is kept; the two checks at the end build on it, so merely asking about the model
 * can load it. Two mutexes are involved: model_loading is held for a whole load, mutex only while
 * the kept fields are read or written. Where both are needed, model_loading is taken first.
 */
#include "domains/voice/speech/speech_model.hpp"

#include <optional>
#include <system_error>

#include "base/try.hpp"
#include "domains/voice/voice_service.hpp"
#include "logging/logging.hpp"
#include "runtime/app_dirs.hpp"

namespace mirevast::voice {

namespace {

constexpr std::string_view kTarget = "mirevast::voice::speech";

using Loaded = std::expected<std::shared_ptr<platform::Transcriber>, VoiceError>;

// What is at the path now; none when nothing is, or it cannot be looked at.
std::optional<ModelVersion> version_at(const std::filesystem::path& path) {
  std::error_code ec;
  // status follows links, so a link whose target is gone counts as nothing there.
  const auto status = std::filesystem::status(path, ec);
  if (ec || status.type() == std::filesystem::file_type::not_found) {
    return std::nullopt;
  }
  // A folder at the path still gets a version, with size 0, so something_at answers true for it.
  const std::uintmax_t size = std::filesystem::is_regular_file(status)
                                  ? std::filesystem::file_size(path, ec)
                                  : std::uintmax_t{0};
  const auto written = std::filesystem::last_write_time(path, ec);
  // If the time cannot be read, size and time both fall back to zero values; the entry still
  // counts as there.
  return ModelVersion{status.type(), ec ? std::uintmax_t{0} : size,
                      ec ? std::filesystem::file_time_type{} : written};
}

// The outcome kept for that version of the file, if one is.
std::optional<Loaded> kept_outcome(VoiceRuntime& voice, const ModelVersion& version) {
  const std::lock_guard lock(voice.mutex);
  if (voice.transcriber && voice.transcriber_version == version) {
    return voice.transcriber;
  }
  if (voice.refused_model && voice.refused_model->version == version) {
    return std::unexpected(voice.refused_model->error);
  }
  return std::nullopt;
}

Loaded load_version(runtime::AppState& state, const std::filesystem::path& path,
                    const ModelVersion& version) {
  VoiceRuntime& voice = voice_runtime(state);
  // Callers that found nothing kept queue up here. The second look then finds what the first of
  // them stored; without it each would load the file again.
  const std::lock_guard loading(voice.model_loading);
  if (auto kept = kept_outcome(voice, version)) {
    return std::move(*kept);  // another caller loaded this version meanwhile
  }
  // Runs without voice.mutex, so playback and stop_speaking need not wait for a slow load.
  auto loaded = voice_platform(state).transcriber_loader(path);
  const std::lock_guard lock(voice.mutex);
  if (!loaded) {
    logging::warn(kTarget, "speech model could not be loaded",
                  {{"path", path.string()}, {"reason", platform::describe(loaded.error())}});
    const VoiceError refused{VoiceError::Kind::model_load, path.string()};
    // A recognizer from an earlier version stays kept beside the refusal: if that file comes back
    // with the same type, size and time, it is served without a new load.
    voice.refused_model = RefusedModel{version, refused};
    return std::unexpected(refused);
  }
  logging::info(kTarget, "speech model loaded", {{"path", path.string()}});
  voice.transcriber = *loaded;
  voice.transcriber_version = version;
  voice.refused_model.reset();
  return *loaded;
}

}  // namespace

bool something_at(const std::filesystem::path& path) {
  return version_at(path).has_value();
}

std::expected<std::filesystem::path, VoiceError> speech_model_path(const runtime::AppState& state) {
  // With an empty data folder the path would become relative and be looked up from the working
  // directory.
  if (state.data_dir.empty()) {
    return std::unexpected(VoiceError{VoiceError::Kind::data_folder_unknown, {}});
  }
  return state.data_dir / runtime::kModelsFolder / "ggml-small.bin";
}

std::expected<std::shared_ptr<platform::Transcriber>, VoiceError> load_transcriber(
    runtime::AppState& state) {
  MIREVAST_TRY(const std::filesystem::path path, speech_model_path(state));
  const auto version = version_at(path);
  // A platform without a loader gives the same model_missing as an absent file.
  if (!version || !voice_platform(state).transcriber_loader) {
    return std::unexpected(VoiceError{VoiceError::Kind::model_missing, path.string()});
  }
  if (auto kept = kept_outcome(voice_runtime(state), *version)) {
    return std::move(*kept);
  }
  return load_version(state, path, *version);
}

std::expected<SpeechModelCheck, VoiceError> check_speech_model(runtime::AppState& state) {
  // Fetched here as well so that the result can name the path in all three states. An unknown data
  // folder is the one error that leaves this function as an error.
  MIREVAST_TRY(const std::filesystem::path path, speech_model_path(state));
  auto loaded = load_transcriber(state);
  if (loaded) {
    return SpeechModelCheck{path, SpeechModelState::ready};
  }
  if (loaded.error().kind == VoiceError::Kind::model_missing) {
    return SpeechModelCheck{path, SpeechModelState::missing};
  }
  return SpeechModelCheck{path, SpeechModelState::unloadable, user_text(loaded.error())};
}

// False for an unknown data folder too. May block for the length of a load when the file is new.
bool local_stt_model_available(runtime::AppState& state) {
  const auto check = check_speech_model(state);
  return check && check->state == SpeechModelState::ready;
}

}  // namespace mirevast::voice
