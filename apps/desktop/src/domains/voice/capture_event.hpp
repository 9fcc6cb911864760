#pragma once
// What a running microphone capture reports to its one listener.

#include <string>
#include <variant>

#include "domains/voice/message_queue.hpp"

namespace mirevast::voice {

namespace capture_events {
struct Level {
  float value;  // 0 to 1, once per processed chunk, before any speech decision on it
};
struct SpeechStarted {};
struct SpeechEnded {};  // the 15th quiet chunk in a row after speech
struct Error {
  std::string text;  // the stream failed while running; the capture goes on until stopped
};
}  // namespace capture_events

using CaptureEvent = std::variant<capture_events::Level, capture_events::SpeechStarted,
                                  capture_events::SpeechEnded, capture_events::Error>;

using CaptureEvents = QueueSender<CaptureEvent>;

}  // namespace mirevast::voice
