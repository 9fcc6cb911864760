#include "ai_diru/log_sink.hpp"

#include "ai_diru/stream/utf8.hpp"

namespace mirevast::ai {

std::string loggable_body(const LogSink& sink, std::string_view body) {
  std::string text = sink.redact ? sink.redact(body) : std::string(body);
  if (text.size() > kLoggedBodyLimit) {
    text.resize(utf8_floor(text, kLoggedBodyLimit));
    text += "…";
  }
  return text;
}

}  // namespace mirevast::ai
