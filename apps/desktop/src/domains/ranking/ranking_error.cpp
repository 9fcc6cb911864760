#include "domains/ranking/ranking_error.hpp"

namespace mirevast::ranking {

std::string describe(const RankingError& error) {
  switch (error.kind) {
    case RankingError::Kind::not_configured:
      return "Cloud-Verbindung ist nicht konfiguriert.";
    case RankingError::Kind::session_expired:
      return "Bitte melde dich erneut an.";
    case RankingError::Kind::forbidden:
      return "Kein Zugriff auf die Rangliste: " + error.detail;
    case RankingError::Kind::rejected:
      return "Abgelehnt: " + error.detail;
    case RankingError::Kind::bad_request:
      return "Ungültige Anfrage: " + error.detail;
    case RankingError::Kind::unreachable:
      return "Cloud nicht erreichbar: " + error.detail;
    case RankingError::Kind::unexpected:
      return "Unerwartete Antwort vom Cloud-Dienst: " + error.detail;
  }
  return error.detail;
}

}  // namespace mirevast::ranking
