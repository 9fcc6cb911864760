/*
 * Runs one transcription on the blocking pool and returns its transcript or error to the waiting
 * caller.
 */
#include "domains/voice/blocking_transcription.hpp"

#include "domains/voice/blocking_work.hpp"

namespace mirevast::voice {

std::expected<std::string, platform::VoiceError> transcribe_on_blocking_pool(
    runtime::AppState& state, std::shared_ptr<platform::Transcriber> transcriber,
    std::vector<float> samples) {
  using Transcript = std::expected<std::string, platform::VoiceError>;
  // The task owns the samples and a share of the transcriber; the second function turns a
  // failure's text into a transcription error.
  return wait_on_blocking_pool(
      state,
      [transcriber = std::move(transcriber), samples = std::move(samples)]() -> Transcript {
        return transcriber->transcribe(samples, kTranscriptLanguage);
      },
      [](std::string text) -> Transcript {
        return std::unexpected(
            platform::VoiceError{platform::VoiceError::Kind::transcription, std::move(text)});
      });
}

}  // namespace mirevast::voice
