#pragma once
// The one error of the brain graph, which lives only in the hosted backend. Its five cases
// carry what went wrong; the user reads a German text. What the backend or the transport said
// stays in the detail, for the log, except where the detail is this client's own refusal of a
// caller's value ("Unbekannter Bereich „Payouts“."), which the user must see to correct it.

#include <string>

#include "cloud/cloud_error.hpp"

namespace mirevast::brain {

struct BrainGraphError {
  enum class Kind {
    not_configured,          // the backend's address or publishable key is blank
    no_unique_organization,  // the account belongs to no organisation, or to several
    unreachable,             // detail: what the HTTP client said
    rejected,                // detail: the finished German sentence of the backend's guard
    unexpected_response,     // detail: the body, a diagnosis, or a refused value
  };
  Kind kind;
  std::string detail = {};
  bool detail_shown = false;  // the detail is a refusal of the caller's value

  bool operator==(const BrainGraphError&) const = default;
};

BrainGraphError not_configured();
BrainGraphError unexpected_answer(std::string detail);
// A caller's value refused before anything was sent; the user reads the detail.
BrainGraphError refused_value(std::string detail);

// The hosted client's error in the same meaning: an id of the wrong form is a refused value,
// an answer past its size limit an unexpected one.
BrainGraphError from_cloud_error(const cloud::CloudError& error);

// "Cloud-Verbindung ist nicht konfiguriert.", …, "Unerwartete Antwort vom Cloud-Dienst: Unbekannter
// Bereich „Payouts“.".
std::string describe(const BrainGraphError& error);

// For a warning that goes on without the graph: the same text, with what the backend or the
// transport said after it, redacted and cut at 300 characters.
std::string log_text(const BrainGraphError& error);

}  // namespace mirevast::brain
