/*
 * Maps the error's kind to a German sentence through a switch and leaves the two answer-limit
 * kinds to describe_ai_error.
 */
#include "ai_diru/ai_error_text.hpp"

#include <fmt/core.h>

namespace mirevast::ai {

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
      // Only the number goes in, not error.message: status 503 gives a sentence ending in
      // "(503).".
      return fmt::format("Der KI-Anbieter meldet einen Serverfehler ({}).", error.status);
    case AiErrorKind::Unknown:
      return "Beim KI-Anbieter ist ein unbekannter Fehler aufgetreten.";
    case AiErrorKind::AnswerTooLarge:
    case AiErrorKind::AnswerTooSlow:
      // describe_ai_error builds these two without error.message, so no peer's words get through;
      // editing them there changes what the user reads.
      return describe_ai_error(error);
  }
  // A kind outside the enumerators reads like Unknown.
  return "Beim KI-Anbieter ist ein unbekannter Fehler aufgetreten.";
}

}  // namespace mirevast::ai
