/*
 * Builds each message as a JSON object and passes it through send, which does nothing without a
 * channel and swallows standard exceptions, so neither the audio thread nor the speech task has to
 * handle a failed message.
 */
#include "domains/voice/speech/speech_output_event.hpp"

#include <cmath>

#include "base/value_forms.hpp"

namespace mirevast::voice {

void SpeechOutputChannel::synthesizing() const {
  send(Json{{"type", "synthesizing"}});
}

void SpeechOutputChannel::speaking(const std::string& sentence) const {
  send(Json{{"type", "speaking"}, {"sentence", sentence}});
}

// JSON has no NaN or infinity, so such a level goes out as 0.
void SpeechOutputChannel::amplitude(float level) const {
  send(Json{{"type", "amplitude"},
            {"level", std::isfinite(level) ? Json(base::float_json_value(level)) : Json(0)}});
}

void SpeechOutputChannel::done() const {
  send(Json{{"type", "done"}});
}

void SpeechOutputChannel::cancelled() const {
  send(Json{{"type", "cancelled"}});
}

void SpeechOutputChannel::error(std::string_view kind, const std::string& message) const {
  send(Json{{"type", "error"}, {"kind", kind}, {"message", message}});
}

void SpeechOutputChannel::send(const Json& message) const {
  if (!channel_) {
    return;
  }
  try {
    channel_->send(message);
  } catch (const std::exception&) {
    // A message that cannot be written (text that is no UTF-8) is dropped like a lost page.
  }
}

}  // namespace mirevast::voice
