#include "domains/research/research_error.hpp"

#include "cloud/cloud_error.hpp"

namespace mirevast::research {

// What the HTTP client, the JSON reader or the service said is logged at the edge, never shown.
std::string describe(const ResearchError& error) {
  switch (error.kind) {
    case ResearchError::Kind::not_configured:
      return "Cloud-Verbindung ist nicht konfiguriert.";
    case ResearchError::Kind::session_expired:
      return "Bitte melde dich erneut an.";
    case ResearchError::Kind::access_denied:
      return "Zugriff verweigert.";
    case ResearchError::Kind::unreachable:
      return std::string(cloud::kCloudUnreachableText);
    case ResearchError::Kind::unexpected:
      return std::string(cloud::kCloudUnexpectedText);
  }
  return error.detail;
}

}  // namespace mirevast::research
