/*
 * Turns an AiError into one text by a switch on its kind, adding the status or message only for
 * the kinds that carry them.
 */
#include "ai_diru/ai_error.hpp"

#include <fmt/core.h>

#include "net/body_limits.hpp"

namespace mirevast::ai {

std::string describe_ai_error(const AiError& error) {
  switch (error.kind) {
    case AiErrorKind::NoApiKey:
      return "no API key configured";
    case AiErrorKind::InvalidApiKey:
      return "the API key was rejected";
    case AiErrorKind::RateLimited:
      return "rate limited";
    case AiErrorKind::QuotaExceeded:
      return "account has no usable quota (no payment method or no credits)";
    case AiErrorKind::Network:
      return "network error: " + error.message;
    case AiErrorKind::LocalUnavailable:
      return "the local AI model is currently unavailable";
    case AiErrorKind::Server:
      return fmt::format("server error ({}): {}", error.status, error.message);
    case AiErrorKind::Unknown:
      return "unknown error: " + error.message;
    case AiErrorKind::AnswerTooLarge:
      return std::string(net::kAnswerTooLargeText);
    case AiErrorKind::AnswerTooSlow:
      // German, unlike the English cases above, because ai_error_user_text hands this text to the
      // user unchanged.
      return "Die Antwort wurde nicht innerhalb der maximalen Zeit abgeschlossen.";
  }
  // Reached only when kind holds a value outside the enumerators; without a default label a
  // compiler can warn about an unhandled new kind.
  return "unknown error: " + error.message;
}

}  // namespace mirevast::ai
