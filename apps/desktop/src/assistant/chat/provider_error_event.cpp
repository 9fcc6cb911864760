/*
 * Turns a provider error into the page's error event: a fixed kind name chosen by a switch, plus
 * the text describe_ai_error makes of it.
 */
#include "assistant/chat/provider_error_event.hpp"

namespace mirevast::chat {

namespace {

std::string_view kind_name(ai::AiErrorKind kind) {
  // There is no default label, so compiler switch warnings can point at an enumerator left out
  // here; Unknown leaves the switch for the shared fallback.
  switch (kind) {
    case ai::AiErrorKind::NoApiKey:
      return "no_api_key";
    case ai::AiErrorKind::InvalidApiKey:
      return "invalid_api_key";
    case ai::AiErrorKind::RateLimited:
      return "rate_limited";
    case ai::AiErrorKind::QuotaExceeded:
      return "quota_exceeded";
    case ai::AiErrorKind::Network:
      return "network";
    case ai::AiErrorKind::LocalUnavailable:
      return "local_unavailable";
    case ai::AiErrorKind::Server:
      return "server";
    case ai::AiErrorKind::AnswerTooLarge:
      return "answer_too_large";
    // The one name that does not follow its enumerator.
    case ai::AiErrorKind::AnswerTooSlow:
      return "answer_timeout";
    case ai::AiErrorKind::Unknown:
      break;
  }
  return "unknown";
}

}  // namespace

event::Error provider_error_event(const ai::AiError& error) {
  return {std::string(kind_name(error.kind)), ai::describe_ai_error(error)};
}

}  // namespace mirevast::chat
