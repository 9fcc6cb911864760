#include "domains/research/research_error.hpp"

namespace mirevast::research {

std::string describe(const ResearchError& error) {
  switch (error.kind) {
    case ResearchError::Kind::not_configured:
      return "Cloud-Verbindung ist nicht konfiguriert.";
    case ResearchError::Kind::session_expired:
      return "Bitte melde dich erneut an.";
    case ResearchError::Kind::access_denied:
      return "Zugriff verweigert: " + error.detail;
    case ResearchError::Kind::unreachable:
      return "Cloud nicht erreichbar: " + error.detail;
    case ResearchError::Kind::unexpected:
      return "Unerwartete Antwort vom Cloud-Dienst: " + error.detail;
  }
  return error.detail;
}

}  // namespace mirevast::research
