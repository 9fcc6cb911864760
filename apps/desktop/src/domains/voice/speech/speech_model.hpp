#pragma once
// Where the speech recognition model lives and how the recognizer is loaded from it. The system
// never creates or fetches the file: without it local recognition is not available. A file
// counts as there only once the recognizer has loaded it; each version of the file (told by
// its identity, size and time) is loaded once, and a version that would not load is refused
// again at once, without another try, until the file is replaced.

#include <expected>
#include <filesystem>
#include <memory>
#include <string>

#include "domains/voice/voice_error.hpp"
#include "platform/transcriber.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::voice {

// Whether a file-system entry of any kind is at the path; one that cannot be looked at is none.
// The voice models are only looked for, never read, before their engine loads them.
bool something_at(const std::filesystem::path& path);

// "ggml-small.bin" in the data folder's "models".
std::expected<std::filesystem::path, VoiceError> speech_model_path(const runtime::AppState& state);

// The voice runtime's recognizer for the file as it is now: the one loaded for this version of
// it, or a new load (blocking; the runtime's lock is not held meanwhile). model_missing with
// the path when nothing is there, model_load with the path when it would not load.
std::expected<std::shared_ptr<platform::Transcriber>, VoiceError> load_transcriber(
    runtime::AppState& state);

enum class SpeechModelState { missing, unloadable, ready };

struct SpeechModelCheck {
  std::filesystem::path path;
  SpeechModelState state = SpeechModelState::missing;
  std::string detail = {};  // unloadable: the German text of why
};

// Loads the model when its file is new or changed since the last check, as load_transcriber.
std::expected<SpeechModelCheck, VoiceError> check_speech_model(runtime::AppState& state);

// Whether local recognition works: the model is there and has loaded.
bool local_stt_model_available(runtime::AppState& state);

}  // namespace mirevast::voice
