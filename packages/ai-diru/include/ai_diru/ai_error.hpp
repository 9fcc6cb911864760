#pragma once
// The one error of every model provider, and its display text.

#include <cstdint>
#include <string>

namespace mirevast::ai {

enum class AiErrorKind {
  NoApiKey,
  InvalidApiKey,
  RateLimited,
  QuotaExceeded,
  Network,
  LocalUnavailable,
  Server,
  Unknown,
  AnswerTooLarge,  // the answer, one of its lines or the text it built passed its limit
  AnswerTooSlow,   // the answer had not ended when its whole time was up
};

struct AiError {
  AiErrorKind kind = AiErrorKind::Unknown;
  std::uint16_t status = 0;  // only for Server
  std::string message;       // for Network, Server and Unknown

  static AiError of(AiErrorKind kind) { return AiError{kind, 0, {}}; }
  static AiError network(std::string message) {
    return AiError{AiErrorKind::Network, 0, std::move(message)};
  }
  static AiError server(std::uint16_t status, std::string message) {
    return AiError{AiErrorKind::Server, status, std::move(message)};
  }
  static AiError unknown(std::string message) {
    return AiError{AiErrorKind::Unknown, 0, std::move(message)};
  }

  bool operator==(const AiError&) const = default;
};

// The English text callers pass on as the error's message; a too large answer is named in the
// user's words, since nothing of it is kept to show.
std::string describe_ai_error(const AiError& error);

}  // namespace mirevast::ai
