#pragma once
// The messages of speak_text's channel, each one compact JSON object whose "type" names it:
// "synthesizing", "speaking" with the sentence, "amplitude" with a level, "done", "cancelled",
// "error" with kind and message. Levels come from the audio thread while the speech task sends
// the rest; a channel the page has left drops them, and speaking goes on.

#include <memory>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "runtime/channel.hpp"

namespace mirevast::voice {

namespace speech_error_kind {
inline constexpr std::string_view kModelUnavailable = "model_unavailable";
inline constexpr std::string_view kAudioDevice = "audio_device";
inline constexpr std::string_view kSynthesisFailed = "synthesis_failed";
}  // namespace speech_error_kind

class SpeechOutputChannel {
 public:
  explicit SpeechOutputChannel(std::shared_ptr<runtime::Channel> channel)
      : channel_(std::move(channel)) {}

  void synthesizing() const;
  void speaking(const std::string& sentence) const;
  void amplitude(float level) const;
  void done() const;
  void cancelled() const;
  void error(std::string_view kind, const std::string& message) const;

 private:
  void send(const Json& message) const;

  std::shared_ptr<runtime::Channel> channel_;
};

}  // namespace mirevast::voice
