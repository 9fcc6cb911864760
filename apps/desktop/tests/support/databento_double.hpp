#pragma once
// A loopback stand-in for the order-flow vendor's historical data service: it checks the basic
// authorization of one key (401 otherwise), answers each attempt with the next answer of its
// script (the last one repeats), and keeps every request's query, header and arrival time.
// "{now}" in an answer body becomes the current time in nanoseconds since 1970.

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include "support/local_http_server.hpp"

namespace mirevast::testing {

class DatabentoDouble {
 public:
  struct Answer {
    int status = 200;
    std::string body;
  };
  struct Seen {
    std::string target;  // path and query as sent
    std::string authorization;
    std::chrono::steady_clock::time_point at;
  };

  explicit DatabentoDouble(std::string api_key, std::vector<Answer> script = {{200, ""}});

  std::string base_url() const { return server_.url(""); }
  std::vector<Seen> requests() const;

 private:
  void answer(const httplib::Request& request, httplib::Response& response);

  std::string expected_authorization_;
  mutable std::mutex mutex_;
  std::vector<Answer> script_;
  std::vector<Seen> seen_;
  LocalHttpServer server_;
};

}  // namespace mirevast::testing
