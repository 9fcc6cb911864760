#pragma once
// The one error of every call to the hosted backend. Its description is the German text the user
// reads, since a command shows it as it is.

#include <string>

namespace mirevast::cloud {

struct CloudError {
  enum class Kind {
    not_configured,          // the address or key a call needs is blank
    no_unique_organization,  // the account belongs to no organisation, or to several
    unreachable,             // detail: what the HTTP client said
    unexpected_response,     // detail: the backend's body, or why the answer was unreadable
    invalid_value,  // detail: a value that may not go into a request (an id of the wrong form)
  };
  Kind kind;
  std::string detail;

  bool operator==(const CloudError&) const = default;
};

CloudError unreachable(std::string detail);
CloudError unexpected_response(std::string detail);

// "Cloud nicht erreichbar: …", "Unerwartete Antwort vom Cloud-Dienst: …", …
std::string describe(const CloudError& error);

}  // namespace mirevast::cloud
