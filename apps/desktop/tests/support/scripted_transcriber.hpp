#pragma once
// A recognizer that answers a text the test chose, so that transcripts through the turn (and
// through the built program) are known in advance; it counts what it was asked.
//
// The program reaches it only as the test program mirevast-fixture-speech, whose loader reads a
// model file that begins with the fixture line; the shipped program has no such loader, so no
// file can make it answer a scripted text.

#include <chrono>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/transcriber.hpp"

namespace mirevast::testing {

inline constexpr std::string_view kFixtureModelLine = "mirevast fixture transcript v1";

class ScriptedTranscriber : public platform::Transcriber {
 public:
  explicit ScriptedTranscriber(std::string text) : text_(std::move(text)) {}

  // Every later call fails with this error.
  void fail_with(platform::VoiceError error);
  // Every later call takes this long, as a real recognizer would.
  void take(std::chrono::milliseconds duration);

  std::expected<std::string, platform::VoiceError> transcribe(std::span<const float> samples,
                                                              std::string_view language) override;

  // The sample count and the language of each call, in order.
  std::vector<std::pair<std::size_t, std::string>> calls() const;

 private:
  mutable std::mutex mutex_;
  std::string text_;
  std::optional<platform::VoiceError> failure_;
  std::chrono::milliseconds duration_{0};
  std::vector<std::pair<std::size_t, std::string>> calls_;
};

// Writes a model file whose recognizer answers `text`.
void write_fixture_model(const std::filesystem::path& path, std::string_view text);

// A fixture model file gives a ScriptedTranscriber with its text, any other file the fallback.
platform::TranscriberLoader fixture_model_loader(platform::TranscriberLoader fallback);

}  // namespace mirevast::testing
