/*
 * Turns an EmailError into the German sentence for its kind, appending the detail only where that
 * kind carries a reason.
 */
#include "domains/email/email_error.hpp"

namespace mirevast::email {

std::string describe(const EmailError& error) {
  switch (error.kind) {
    case EmailError::Kind::invalid_address:
      return "Absender und Empfänger müssen je genau eine E-Mail-Adresse mit höchstens 254 "
             "Zeichen sein.";
    case EmailError::Kind::not_configured:
      return "Cloud-Verbindung ist nicht konfiguriert.";
    case EmailError::Kind::session_expired:
      return "Bitte melde dich erneut an.";
    case EmailError::Kind::forbidden:
      return "Zugriff verweigert: " + error.detail;
    case EmailError::Kind::unreachable:
      return "Cloud nicht erreichbar: " + error.detail;
    case EmailError::Kind::unexpected:
      return "Unerwartete Antwort vom Cloud-Dienst: " + error.detail;
    case EmailError::Kind::no_key:
      return "Kein Resend-API-Schlüssel hinterlegt.";
    // These details are already whole texts, so they get no prefix.
    case EmailError::Kind::credential_store:
    case EmailError::Kind::service:
      return error.detail;
  }
  // Reached only by a value outside the enumerators; leaving out a default lets compilers warn
  // about an unhandled kind.
  return error.detail;
}

}  // namespace mirevast::email
