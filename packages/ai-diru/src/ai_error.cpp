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
      return "Die Antwort wurde nicht innerhalb der maximalen Zeit abgeschlossen.";
  }
  return "unknown error: " + error.message;
}

std::string ai_error_user_text(const AiError& error) {
  switch (error.kind) {
    case AiErrorKind::NoApiKey:
      return "Kein API-Schlüssel hinterlegt.";
    case AiErrorKind::InvalidApiKey:
      return "Der API-Schlüssel wurde abgelehnt.";
    case AiErrorKind::RateLimited:
      return "Der KI-Anbieter begrenzt gerade die Anfragen. Bitte versuche es gleich noch einmal.";
    case AiErrorKind::QuotaExceeded:
      return "Das Konto beim KI-Anbieter hat kein nutzbares Kontingent (keine Zahlungsart oder "
             "kein Guthaben).";
    case AiErrorKind::Network:
      return "Der KI-Anbieter ist nicht erreichbar.";
    case AiErrorKind::LocalUnavailable:
      return "Das lokale KI-Modell ist gerade nicht verfügbar.";
    case AiErrorKind::Server:
      return fmt::format("Der KI-Anbieter meldet einen Serverfehler ({}).", error.status);
    case AiErrorKind::Unknown:
      return "Beim KI-Anbieter ist ein unbekannter Fehler aufgetreten.";
    case AiErrorKind::AnswerTooLarge:
    case AiErrorKind::AnswerTooSlow:
      return describe_ai_error(error);
  }
  return "Beim KI-Anbieter ist ein unbekannter Fehler aufgetreten.";
}

}  // namespace mirevast::ai
