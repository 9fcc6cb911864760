#pragma once
// The one error of the hosted ranking function: the texts every hosted function shares, and the
// refusals the ranking service gives for a request it will not serve.

#include <string>

namespace mirevast::ranking {

struct RankingError {
  enum class Kind {
    not_configured,   // a connection text is blank; nothing was sent
    session_expired,  // 401
    forbidden,        // 403; detail: the service's reason
    rejected,         // 409
    bad_request,      // 400, 404
    unreachable,      // no answer, 429, 5xx
    unexpected,       // any other status, or a 200 that does not read
  };
  Kind kind;
  std::string detail;

  bool operator==(const RankingError&) const = default;
};

std::string describe(const RankingError& error);

}  // namespace mirevast::ranking
