#pragma once
// A loopback stand-in for an outside service that a test reaches on one GET route (an economic
// calendar, a token check): it answers with the status and body the test set and keeps the
// path with its query and the headers of every request.

#include <httplib.h>

#include <mutex>
#include <string>
#include <vector>

#include "support/local_http_server.hpp"

namespace mirevast::testing {

class OneRouteDouble {
 public:
  struct Seen {
    std::string target;  // path and query as sent
    httplib::Headers headers;

    std::string header(const std::string& name) const;
  };

  explicit OneRouteDouble(std::string path, int status = 200, std::string body = "{}");

  std::string base_url() const { return server_.url(""); }
  void answer_with(int status, std::string body);
  std::vector<Seen> requests() const;

 private:
  void answer(const httplib::Request& request, httplib::Response& response);

  mutable std::mutex mutex_;
  int status_;
  std::string body_;
  std::vector<Seen> seen_;
  LocalHttpServer server_;
};

}  // namespace mirevast::testing
