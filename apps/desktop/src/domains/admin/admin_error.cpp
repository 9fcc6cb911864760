#include "domains/admin/admin_error.hpp"

namespace mirevast::admin {

std::string describe(const AdminError& error) {
  using AdminErrorKind = AdminError::Kind;
  switch (error.kind) {
    case AdminErrorKind::not_configured:
      return "Cloud-Verbindung ist nicht konfiguriert.";
    case AdminErrorKind::session_expired:
      return "Bitte melde dich erneut an.";
    case AdminErrorKind::forbidden:
      return "Kein Admin-Zugriff: " + error.detail;
    case AdminErrorKind::rejected:
      return "Aktion abgelehnt: " + error.detail;
    case AdminErrorKind::invalid_request:
      return "Ungültige Anfrage: " + error.detail;
    case AdminErrorKind::unreachable:
      return "Cloud nicht erreichbar: " + error.detail;
    case AdminErrorKind::unexpected_response:
      return "Unerwartete Antwort vom Cloud-Dienst: " + error.detail;
    case AdminErrorKind::no_data_location:
      return "Konnte das App-Datenverzeichnis nicht bestimmen.";
    case AdminErrorKind::export_file:
      return error.detail;
    case AdminErrorKind::signed_out:
      return std::string(cloud::kSignInRequired);
    case AdminErrorKind::database:
      return "database: " + error.detail;
    case AdminErrorKind::session:
      return error.session_cause ? cloud::describe(*error.session_cause) : error.detail;
  }
  return error.detail;
}

}  // namespace mirevast::admin
