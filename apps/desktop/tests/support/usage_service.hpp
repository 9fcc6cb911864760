#pragma once
// A loopback stand-in for the usage route of the system's own API service: it answers
// GET /api/usage/status with the statuses and bodies a test lines up (the last one repeats) and
// keeps what each request carried, with the time it arrived.

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "support/local_http_server.hpp"

namespace mirevast::testing {

class UsageServiceDouble {
 public:
  struct Answer {
    int status = 200;
    std::string body;
  };
  struct Seen {
    std::string target;  // path and query as sent
    std::string authorization;
    std::string client_version;
    std::chrono::steady_clock::time_point at;
  };

  explicit UsageServiceDouble(std::vector<Answer> answers);

  std::string base_url() const { return server_.url(""); }
  std::vector<Seen> requests() const;

 private:
  void answer(const httplib::Request& request, httplib::Response& response);

  mutable std::mutex mutex_;
  std::vector<Answer> answers_;
  std::vector<Seen> seen_;
  LocalHttpServer server_;
};

}  // namespace mirevast::testing
