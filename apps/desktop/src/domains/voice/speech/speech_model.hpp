#pragma once
// Where the speech recognition model lives and how the recognizer is loaded from it. The system
// never creates or fetches the file: without it local recognition is not available, and the
// page sends the user to the cloud recognition of its own microphone button.

#include <expected>
#include <filesystem>
#include <memory>

#include "domains/voice/voice_error.hpp"
#include "platform/transcriber.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::voice {

// "ggml-small.bin" in the data folder's "models".
// Whether a file-system entry of any kind is at the path; one that cannot be looked at is none.
// The voice models are only looked for, never read, before their engine loads them.
bool something_at(const std::filesystem::path& path);

std::expected<std::filesystem::path, VoiceError> speech_model_path(const runtime::AppState& state);

// Something is at the model path (a failure to read its metadata counts as nothing).
bool local_stt_model_available(const runtime::AppState& state);

// The voice runtime's recognizer, loaded on first use and kept for the run. The lock is not held
// while the model loads; a failed load caches nothing, so placing the file later works without a
// restart.
std::expected<std::shared_ptr<platform::Transcriber>, VoiceError> load_transcriber(
    runtime::AppState& state);

}  // namespace mirevast::voice
