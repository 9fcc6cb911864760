#pragma once
// The one error of every call to the hosted backend. Its description is the German text the user
// reads, since a command shows it as it is: it never carries what the HTTP client or a parser
// said, nor the backend's body; those stay in the detail, for the log.

#include <string>
#include <string_view>

#include "net/http_client.hpp"

namespace mirevast::cloud {

struct CloudError {
  enum class Kind {
    not_configured,          // the address or key a call needs is blank
    no_unique_organization,  // the account belongs to no organisation, or to several
    unreachable,             // detail: what the HTTP client said
    unexpected_response,     // detail: the backend's body, or why the answer was unreadable
    invalid_value,     // detail: a value that may not go into a request (an id of the wrong form)
    answer_too_large,  // the answer passed its body limit and was dropped
    insecure_address,  // plain http to another machine: nothing was sent
  };
  Kind kind;
  std::string detail;

  bool operator==(const CloudError&) const = default;
};

inline constexpr std::string_view kCloudUnreachableText =
    "Cloud nicht erreichbar. Bitte versuche es später erneut.";
inline constexpr std::string_view kCloudUnexpectedText = "Unerwartete Antwort vom Cloud-Dienst.";
inline constexpr std::string_view kUnsafeFunctionAddress =
    "Die Adresse des Dienstes ist nicht verschlüsselt.";

CloudError unreachable(std::string detail);
CloudError unexpected_response(std::string detail);
// A transport failure: the too large answer gets its own kind, any other is `unreachable`; the
// detail is what the HTTP client said.
CloudError transport_failure(const net::HttpError& error);

// "Cloud nicht erreichbar. …", "Unerwartete Antwort vom Cloud-Dienst.", …
std::string describe(const CloudError& error);

// For the log: the kind and the detail, in English, the detail cut to a few hundred bytes.
std::string log_text(const CloudError& error);
std::string bounded_detail(std::string_view detail);
// Logs what the user's text leaves out (at warning level; nothing when the detail is empty).
void log_failure_detail(std::string_view detail);

}  // namespace mirevast::cloud
