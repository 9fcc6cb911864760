#pragma once
// The requests a test's loopback backend saw on one exact path (the target up to "?"), in the
// order they came.

#include <string_view>
#include <vector>

#include "support/hosted/request_log.hpp"

namespace mirevast::testing {

inline std::vector<LoggedRequest> requests_on_path(const std::vector<LoggedRequest>& requests,
                                                   std::string_view path) {
  std::vector<LoggedRequest> found;
  for (const LoggedRequest& request : requests) {
    if (request.path() == path) {
      found.push_back(request);
    }
  }
  return found;
}

}  // namespace mirevast::testing
