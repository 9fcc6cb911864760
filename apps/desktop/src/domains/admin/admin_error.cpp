#include "domains/admin/admin_error.hpp"

namespace mirevast::admin {

std::string describe(const AdminError& error) {
  using Kind = AdminError::Kind;
  switch (error.kind) {
    case Kind::not_configured:
      return "Cloud-Verbindung ist nicht konfiguriert.";
    case Kind::session_expired:
      return "Bitte melde dich erneut an.";
    case Kind::forbidden:
      return "Kein Admin-Zugriff: " + error.detail;
    case Kind::rejected:
      return "Aktion abgelehnt: " + error.detail;
    case Kind::invalid_request:
      return "Ungültige Anfrage: " + error.detail;
    case Kind::unreachable:
      return "Cloud nicht erreichbar: " + error.detail;
    case Kind::unexpected_response:
      return "Unerwartete Antwort vom Cloud-Dienst: " + error.detail;
    case Kind::no_data_location:
      return "Konnte das App-Datenverzeichnis nicht bestimmen.";
    case Kind::export_file:
      return error.detail;
  }
  return error.detail;
}

commands::CommandError to_failure(const AdminError& error) {
  std::string message = describe(error);
  if (!error.reference.empty()) {
    message += " (MV-" + error.reference + ")";
  }
  return commands::command_error(std::move(message));
}

}  // namespace mirevast::admin
