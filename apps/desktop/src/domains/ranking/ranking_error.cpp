#include "domains/ranking/ranking_error.hpp"

#include "cloud/cloud_error.hpp"

namespace mirevast::ranking {

// What the HTTP client, the JSON reader or the service said is logged at the edge, never shown.
std::string describe(const RankingError& error) {
  switch (error.kind) {
    case RankingError::Kind::not_configured:
      return "Cloud-Verbindung ist nicht konfiguriert.";
    case RankingError::Kind::session_expired:
      return "Bitte melde dich erneut an.";
    case RankingError::Kind::forbidden:
      return "Kein Zugriff auf die Rangliste.";
    case RankingError::Kind::rejected:
      return "Abgelehnt: Der Dienst hat die Änderung nicht angenommen.";
    case RankingError::Kind::bad_request:
      return "Ungültige Anfrage: Der Dienst hat die Anfrage nicht angenommen.";
    case RankingError::Kind::unreachable:
      return std::string(cloud::kCloudUnreachableText);
    case RankingError::Kind::unexpected:
      return std::string(cloud::kCloudUnexpectedText);
  }
  return error.detail;
}

}  // namespace mirevast::ranking
