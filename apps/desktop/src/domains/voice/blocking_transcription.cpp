#include "domains/voice/blocking_transcription.hpp"

#include <exception>
#include <future>

#include "runtime/task_pool.hpp"

namespace mirevast::voice {

namespace {

using Transcript = std::expected<std::string, platform::VoiceError>;

Transcript task_failure(std::string text) {
  return std::unexpected(
      platform::VoiceError{platform::VoiceError::Kind::transcription, std::move(text)});
}

}  // namespace

std::expected<std::string, platform::VoiceError> transcribe_on_blocking_pool(
    runtime::AppState& state, std::shared_ptr<platform::Transcriber> transcriber,
    std::vector<float> samples) {
  // Owned by the task: a pool that drops it unrun breaks the promise instead of leaving the
  // caller waiting.
  auto promise = std::make_shared<std::promise<Transcript>>();
  std::future<Transcript> result = promise->get_future();
  state.tasks->spawn_blocking(
      [promise, transcriber = std::move(transcriber), samples = std::move(samples)] {
        try {
          promise->set_value(transcriber->transcribe(samples, kTranscriptLanguage));
        } catch (const std::exception& e) {
          promise->set_value(task_failure(e.what()));
        }
      });
  try {
    return result.get();
  } catch (const std::future_error&) {
    return task_failure("the recognition task did not run");
  }
}

}  // namespace mirevast::voice
