#include "cloud/cloud_error.hpp"

namespace mirevast::cloud {

CloudError unreachable(std::string detail) {
  return {CloudError::Kind::unreachable, std::move(detail)};
}

CloudError unexpected_response(std::string detail) {
  return {CloudError::Kind::unexpected_response, std::move(detail)};
}

std::string describe(const CloudError& error) {
  switch (error.kind) {
    case CloudError::Kind::not_configured:
      return "Cloud-Verbindung ist nicht konfiguriert.";
    case CloudError::Kind::no_unique_organization:
      return "Keine eindeutige Organisation für dieses Konto gefunden.";
    case CloudError::Kind::unreachable:
      return "Cloud nicht erreichbar: " + error.detail;
    case CloudError::Kind::unexpected_response:
      return "Unerwartete Antwort vom Cloud-Dienst: " + error.detail;
    case CloudError::Kind::invalid_value:
      return "Ungültige Kennung für den Cloud-Dienst: " + error.detail;
  }
  return error.detail;
}

}  // namespace mirevast::cloud
