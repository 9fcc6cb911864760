/*
 * Redacts a body first and shortens it after, so redaction sees the whole text; the ellipsis comes
 * on top of the limit.
 */
#include "ai_diru/log_sink.hpp"

#include "base/utf8.hpp"

namespace mirevast::ai {

std::string loggable_body(const LogSink& sink, std::string_view body) {
  std::string text = sink.redact ? sink.redact(body) : std::string(body);
  if (text.size() > kLoggedBodyLimit) {
    text.resize(base::utf8_floor(text, kLoggedBodyLimit));
    text += "…";
  }
  return text;
}

}  // namespace mirevast::ai
