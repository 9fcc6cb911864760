/*
 * Builds the brain graph's errors and words them for two readers. Failures of the hosted client
 * enter through from_cloud_error, describe() gives the German sentence for the user, and
 * log_text() adds the redacted detail for the log. The flag detail_shown separates the two for
 * unexpected answers: refused_value sets it, so the detail is shown word for word, while
 * unexpected_answer leaves it unset and the user gets a general text.
 */
#include "domains/brain/brain_error.hpp"

#include "base/utf8.hpp"
#include "logging/log_redaction.hpp"

namespace mirevast::brain {

namespace {

// Redacted before it is cut, so that no secret survives as a fragment the rules miss.
std::string logged_detail(std::string_view detail) {
  constexpr std::size_t kLoggedChars = 300;
  // The cut returns a view into this string, so it has to live until the return. A view shorter
  // than the string means that something was cut: 450 characters become 300 plus "…", while 300 or
  // fewer come back unchanged.
  const std::string clean = logging::redact_log_text(detail);
  const std::string_view kept = base::utf8_prefix(clean, kLoggedChars);
  return kept.size() < clean.size() ? std::string(kept) + "…" : clean;
}

}  // namespace

BrainGraphError not_configured() {
  return {BrainGraphError::Kind::not_configured};
}

BrainGraphError unexpected_answer(std::string detail) {
  return {BrainGraphError::Kind::unexpected_response, std::move(detail)};
}

BrainGraphError refused_value(std::string detail) {
  return {BrainGraphError::Kind::unexpected_response, std::move(detail), true};
}

BrainGraphError from_cloud_error(const cloud::CloudError& error) {
  using Cloud = cloud::CloudError::Kind;
  switch (error.kind) {
    case Cloud::not_configured:
      return not_configured();
    case Cloud::no_unique_organization:
      return {BrainGraphError::Kind::no_unique_organization};
    case Cloud::unreachable:
    case Cloud::insecure_address:  // nothing was sent
      return {BrainGraphError::Kind::unreachable, error.detail};
    case Cloud::invalid_value:
      return refused_value(error.detail);
    case Cloud::unexpected_response:
    case Cloud::answer_too_large:
      break;
  }
  // Two kinds reach this point. An oversized answer gets a fixed diagnosis in place of its own
  // detail; the other passes its detail on.
  return unexpected_answer(error.kind == Cloud::answer_too_large ? "answer too large"
                                                                 : error.detail);
}

std::string describe(const BrainGraphError& error) {
  switch (error.kind) {
    case BrainGraphError::Kind::not_configured:
      return "Cloud-Verbindung ist nicht konfiguriert.";
    case BrainGraphError::Kind::no_unique_organization:
      return "Keine eindeutige Organisation für dieses Konto gefunden.";
    case BrainGraphError::Kind::unreachable:
      return std::string(cloud::kCloudUnreachableText);
    case BrainGraphError::Kind::rejected:
      return error.detail;
    case BrainGraphError::Kind::unexpected_response:
      break;
  }
  if (error.detail_shown) {
    return "Unerwartete Antwort vom Cloud-Dienst: " + error.detail;
  }
  return std::string(cloud::kCloudUnexpectedText);
}

std::string log_text(const BrainGraphError& error) {
  // An empty detail adds nothing, and a shown one is already part of describe(), so both take that
  // text as it is.
  if (error.detail.empty() || error.detail_shown) {
    return describe(error);
  }
  switch (error.kind) {
    case BrainGraphError::Kind::unreachable:
      return "Cloud nicht erreichbar: " + logged_detail(error.detail);
    case BrainGraphError::Kind::unexpected_response:
      return "Unerwartete Antwort vom Cloud-Dienst: " + logged_detail(error.detail);
    case BrainGraphError::Kind::not_configured:
    case BrainGraphError::Kind::no_unique_organization:
    case BrainGraphError::Kind::rejected:
      break;
  }
  return describe(error);
}

}  // namespace mirevast::brain
