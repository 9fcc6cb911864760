/*
 * Builds the errors of hosted calls and words them twice: `describe` for the user, `log_text` for
 * the log. The detail enters the user's text only for `invalid_value`; the log text adds it,
 * bounded, for the unreachable and unexpected kinds.
 */
#include "cloud/cloud_error.hpp"

#include "base/utf8.hpp"
#include "logging/logging.hpp"

namespace mirevast::cloud {

CloudError unreachable(std::string detail) {
  return {CloudError::Kind::unreachable, std::move(detail)};
}

CloudError unexpected_response(std::string detail) {
  return {CloudError::Kind::unexpected_response, std::move(detail)};
}

CloudError transport_failure(const net::HttpError& error) {
  if (error.kind == net::HttpErrorKind::too_large) {
    return {CloudError::Kind::answer_too_large, error.message};
  }
  return unreachable(error.message);
}

std::string describe(const CloudError& error) {
  switch (error.kind) {
    case CloudError::Kind::not_configured:
      return "Cloud-Verbindung ist nicht konfiguriert.";
    case CloudError::Kind::no_unique_organization:
      return "Keine eindeutige Organisation für dieses Konto gefunden.";
    case CloudError::Kind::unreachable:
      return std::string(kCloudUnreachableText);
    case CloudError::Kind::unexpected_response:
      return std::string(kCloudUnexpectedText);
    case CloudError::Kind::invalid_value:
      return "Ungültige Kennung für den Cloud-Dienst: " + error.detail;
    case CloudError::Kind::answer_too_large:
      return std::string(net::kAnswerTooLargeText);
    case CloudError::Kind::insecure_address:
      return std::string(kUnsafeFunctionAddress);
  }
  // The switch names each enumerator and has no default, so this line is reached only by a `Kind`
  // value outside the enumeration.
  return error.detail;
}

std::string bounded_detail(std::string_view detail) {
  constexpr std::size_t kLogged = 300;
  if (detail.size() <= kLogged) {
    return base::to_valid_utf8(detail);
  }
  // The limit counts bytes, not characters: a detail of 300 bytes stays whole, one of 301 is cut,
  // and the ellipsis comes on top of the limit. `utf8_floor` picks the cut so that it does not
  // fall inside a multi-byte character.
  return base::to_valid_utf8(detail.substr(0, base::utf8_floor(detail, kLogged))) + "…";
}

void log_failure_detail(std::string_view detail) {
  if (!detail.empty()) {
    logging::warn("mirevast::cloud", "hosted call failed", {{"detail", bounded_detail(detail)}});
  }
}

std::string log_text(const CloudError& error) {
  switch (error.kind) {
    case CloudError::Kind::unreachable:
      return "unreachable: " + bounded_detail(error.detail);
    case CloudError::Kind::unexpected_response:
      return "unexpected response: " + bounded_detail(error.detail);
    case CloudError::Kind::not_configured:
    case CloudError::Kind::no_unique_organization:
    case CloudError::Kind::invalid_value:
    case CloudError::Kind::answer_too_large:
    case CloudError::Kind::insecure_address:
      // These kinds have no log wording of their own and share the user's sentence.
      break;
  }
  return describe(error);
}

}  // namespace mirevast::cloud
