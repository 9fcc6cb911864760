#pragma once
// Recognition on the blocking pool, waited for by the caller: it takes seconds of CPU and must
// not hold a worker of the task pool.

#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "platform/transcriber.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::voice {

// The language every listening road asks for.
inline constexpr std::string_view kTranscriptLanguage = "de";

// A task that could not run (the pool was stopped) or threw fails as a transcription error.
std::expected<std::string, platform::VoiceError> transcribe_on_blocking_pool(
    runtime::AppState& state, std::shared_ptr<platform::Transcriber> transcriber,
    std::vector<float> samples);

}  // namespace mirevast::voice
