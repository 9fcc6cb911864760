#pragma once
// Every request the backend received, in order of arrival, for tests that check what a client
// sent. Shared by the server's threads and the test's thread.

#include <httplib.h>

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::testing {

struct LoggedRequest {
  std::string method;
  std::string target;  // the path with its query, as sent (not decoded)
  httplib::Headers headers;
  std::string body;

  std::string path() const;  // the target up to "?"
  // The first value of a header (names compare without case); empty when it is missing.
  std::string header(std::string_view name) const;
};

class RequestLog {
 public:
  void record(const httplib::Request& request);
  std::vector<LoggedRequest> entries() const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LoggedRequest> entries_;
};

}  // namespace mirevast::testing
