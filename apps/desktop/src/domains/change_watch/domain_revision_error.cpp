#include "domains/change_watch/domain_revision_error.hpp"

namespace mirevast::change_watch {

std::string describe(const DomainRevisionError& error) {
  switch (error.kind) {
    case DomainRevisionError::Kind::network:
      return "Netzwerkfehler: " + error.detail;
    case DomainRevisionError::Kind::unexpected_response:
      return "Unerwartete Antwort: " + error.detail;
  }
  return error.detail;
}

DomainRevisionError revision_failure(const cloud::CloudError& error) {
  if (error.kind == cloud::CloudError::Kind::unexpected_response) {
    return {DomainRevisionError::Kind::unexpected_response, error.detail};
  }
  // A blank address or key stops the request before it is sent; its text says which.
  const std::string detail =
      error.kind == cloud::CloudError::Kind::unreachable ? error.detail : cloud::describe(error);
  return {DomainRevisionError::Kind::network, detail};
}

}  // namespace mirevast::change_watch
