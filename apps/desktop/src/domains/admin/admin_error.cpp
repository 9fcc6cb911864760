#include "domains/admin/admin_error.hpp"

#include "cloud/cloud_error.hpp"
#include "net/body_limits.hpp"

namespace mirevast::admin {

namespace {

// "Kein Admin-Zugriff: not_admin", or "Kein Admin-Zugriff." without a reason.
std::string with_reason(std::string_view text, const std::string& reason) {
  return reason.empty() ? std::string(text) + "." : std::string(text) + ": " + reason;
}

}  // namespace

std::string describe(const AdminError& error) {
  using AdminErrorKind = AdminError::Kind;
  switch (error.kind) {
    case AdminErrorKind::not_configured:
      return "Cloud-Verbindung ist nicht konfiguriert.";
    case AdminErrorKind::session_expired:
      return "Bitte melde dich erneut an.";
    case AdminErrorKind::forbidden:
      return with_reason("Kein Admin-Zugriff", error.detail);
    case AdminErrorKind::rejected:
      return with_reason("Aktion abgelehnt", error.detail);
    case AdminErrorKind::invalid_request:
      return with_reason("Ungültige Anfrage", error.detail);
    case AdminErrorKind::unreachable:
      // What the HTTP client or the service said is logged at the edge, never shown.
      return std::string(cloud::kCloudUnreachableText);
    case AdminErrorKind::unexpected_response:
      return std::string(cloud::kCloudUnexpectedText);
    case AdminErrorKind::no_data_location:
      return "Konnte das App-Datenverzeichnis nicht bestimmen.";
    case AdminErrorKind::export_file:
      return error.detail;
    case AdminErrorKind::answer_too_large:
      return std::string(net::kAnswerTooLargeText);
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
