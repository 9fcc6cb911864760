/*
 * Turns a voice event into a JSON object tagged by its type and hands it to one of two outlets, a
 * command's channel or a window event. Each factory fills one of the two pointers, and send picks
 * the outlet by which one is set. The JSON is built inside send's try block, so a standard
 * exception from building or sending does not reach the caller.
 */
#include "domains/voice/voice_event.hpp"

#include <cmath>

#include "base/value_forms.hpp"

namespace mirevast::voice {

namespace {

// The inherited call operators overload each other, so std::visit picks the lambda by the event's
// type.
template <typename... Cases>
struct Overloaded : Cases... {
  using Cases::operator()...;
};
template <typename... Cases>
Overloaded(Cases...) -> Overloaded<Cases...>;

// JSON has no number for NaN or infinity.
Json level_value(float value) {
  return std::isfinite(value) ? Json(base::float_json_value(value)) : Json(nullptr);
}

}  // namespace

Json voice_event_json(const VoiceEvent& event) {
  namespace e = voice_events;
  // No lambda here is generic, so a type added to the variant without its own lambda fails to
  // compile.
  return std::visit(
      Overloaded{
          [](const e::Listening&) {
            return Json{{"type", "listening"}};
          },
          [](const e::Level& level) {
            return Json{{"type", "level"}, {"value", level_value(level.value)}};
          },
          [](const e::SpeechDetected&) {
            return Json{{"type", "speech_detected"}};
          },
          [](const e::PartialTranscript& partial) {
            return Json{{"type", "partial_transcript"}, {"text", partial.text}};
          },
          [](const e::Processing&) {
            return Json{{"type", "processing"}};
          },
          [](const e::FinalTranscript& final) {
            return Json{{"type", "final_transcript"}, {"text", final.text}};
          },
          [](const e::Cancelled&) {
            return Json{{"type", "cancelled"}};
          },
          [](const e::Error& error) {
            return Json{{"type", "error"}, {"kind", error.kind}, {"message", error.message}};
          },
      },
      event);
}

VoiceEventSink VoiceEventSink::to_channel(std::shared_ptr<runtime::Channel> channel) {
  VoiceEventSink sink;
  sink.channel_ = std::move(channel);
  return sink;
}

VoiceEventSink VoiceEventSink::as_events(std::shared_ptr<runtime::EventSink> events) {
  VoiceEventSink sink;
  sink.events_ = std::move(events);
  return sink;
}

void VoiceEventSink::send(const VoiceEvent& event) const {
  // A text that is not UTF-8 cannot be written as JSON; that message is lost, not the turn.
  try {
    const Json message = voice_event_json(event);
    // A sink made from a null pointer has no outlet and drops the message.
    if (channel_) {
      channel_->send(message);
    } else if (events_) {
      events_->emit("voice-event", message);
    }
  } catch (const std::exception&) {
  }
}

}  // namespace mirevast::voice
