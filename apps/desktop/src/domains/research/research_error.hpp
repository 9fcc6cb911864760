#pragma once
// The one error of the hosted research function. The API route answers plain German texts
// instead (research_api.hpp), since the chat shows them as they are.

#include <string>

namespace mirevast::research {

struct ResearchError {
  enum class Kind {
    not_configured,   // a connection text is blank; nothing was sent
    session_expired,  // the function answered 401
    access_denied,    // detail: the function's reason
    unreachable,      // detail: the HTTP client's description, or the function's reason
    unexpected,       // detail: why the answer could not be used
  };
  Kind kind;
  std::string detail;

  bool operator==(const ResearchError&) const = default;
};

// "Cloud-Verbindung ist nicht konfiguriert.", "Zugriff verweigert: …", …
std::string describe(const ResearchError& error);

}  // namespace mirevast::research
