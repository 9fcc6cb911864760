#pragma once
// The messages of a listening turn and of the microphone test, as the page reads them: each a
// JSON object whose first member "type" names the case. They travel on the command's channel
// (push-to-talk, microphone test) or as the event "voice-event" (turns nobody called for).

#include <memory>
#include <string>
#include <variant>

#include "base/json.hpp"
#include "runtime/channel.hpp"
#include "runtime/events.hpp"

namespace mirevast::voice {

namespace voice_events {
struct Listening {};
struct Level {
  float value;  // 0 to 1; not finite is written as null
};
struct SpeechDetected {};
struct PartialTranscript {
  std::string text;
};
struct Processing {};
struct FinalTranscript {
  std::string text;  // may be empty
};
struct Cancelled {};
struct Error {
  std::string kind;  // "model_unavailable", "no_microphone", "audio_device", "transcription_failed"
  std::string message;
};
}  // namespace voice_events

using VoiceEvent =
    std::variant<voice_events::Listening, voice_events::Level, voice_events::SpeechDetected,
                 voice_events::PartialTranscript, voice_events::Processing,
                 voice_events::FinalTranscript, voice_events::Cancelled, voice_events::Error>;

Json voice_event_json(const VoiceEvent& event);

// Where a turn's messages go. Sending is fire and forget: a page that went away or a message
// that cannot be written is dropped, and the turn goes on.
class VoiceEventSink {
 public:
  static VoiceEventSink to_channel(std::shared_ptr<runtime::Channel> channel);
  // The event "voice-event" to every window.
  static VoiceEventSink as_events(std::shared_ptr<runtime::EventSink> events);

  void send(const VoiceEvent& event) const;

 private:
  std::shared_ptr<runtime::Channel> channel_;
  std::shared_ptr<runtime::EventSink> events_;
};

}  // namespace mirevast::voice
