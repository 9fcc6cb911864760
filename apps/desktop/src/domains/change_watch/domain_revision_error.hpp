#pragma once
// Why one poll of the domain revisions failed. The texts only reach the log: the watcher shows
// nothing to the user and simply tries again at its next tick.

#include <string>

#include "cloud/cloud_error.hpp"

namespace mirevast::change_watch {

struct DomainRevisionError {
  enum class Kind {
    network,              // detail: the HTTP client's text; also a request that cannot be built
    unexpected_response,  // detail: the body of a status from 400, or why the body is unreadable
  };
  Kind kind;
  std::string detail;

  bool operator==(const DomainRevisionError&) const = default;
};

// "Netzwerkfehler: …" or "Unerwartete Antwort: …".
std::string describe(const DomainRevisionError& error);

// A hosted call's failure in the watcher's terms: what never got an answer is `network`.
DomainRevisionError revision_failure(const cloud::CloudError& error);

}  // namespace mirevast::change_watch
