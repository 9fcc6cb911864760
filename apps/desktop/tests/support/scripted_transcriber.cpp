#include "support/scripted_transcriber.hpp"

#include <fstream>
#include <iterator>
#include <thread>

#include "base/unicode_space.hpp"

namespace mirevast::testing {

void ScriptedTranscriber::fail_with(platform::VoiceError error) {
  const std::lock_guard lock(mutex_);
  failure_ = std::move(error);
}

void ScriptedTranscriber::take(std::chrono::milliseconds duration) {
  const std::lock_guard lock(mutex_);
  duration_ = duration;
}

std::expected<std::string, platform::VoiceError> ScriptedTranscriber::transcribe(
    std::span<const float> samples, std::string_view language) {
  std::chrono::milliseconds duration;
  {
    const std::lock_guard lock(mutex_);
    calls_.emplace_back(samples.size(), std::string(language));
    duration = duration_;
  }
  std::this_thread::sleep_for(duration);
  const std::lock_guard lock(mutex_);
  if (samples.empty()) {
    return std::unexpected(platform::VoiceError{platform::VoiceError::Kind::transcription,
                                                std::string(platform::kEmptyInputText)});
  }
  if (failure_) {
    return std::unexpected(*failure_);
  }
  return std::string(base::trim_white_space(text_));
}

std::vector<std::pair<std::size_t, std::string>> ScriptedTranscriber::calls() const {
  const std::lock_guard lock(mutex_);
  return calls_;
}

void write_fixture_model(const std::filesystem::path& path, std::string_view text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << kFixtureModelLine << '\n' << text;
}

platform::TranscriberLoader fixture_model_loader(platform::TranscriberLoader fallback) {
  return [fallback = std::move(fallback)](const std::filesystem::path& model)
             -> std::expected<std::shared_ptr<platform::Transcriber>, platform::VoiceError> {
    std::ifstream file(model, std::ios::binary);
    std::string first_line;
    if (file && std::getline(file, first_line) && first_line == kFixtureModelLine) {
      std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      return std::make_shared<ScriptedTranscriber>(std::move(text));
    }
    return fallback(model);
  };
}

}  // namespace mirevast::testing
