#pragma once
// A loopback stand-in for the e-mail service's API: POST /emails with the key as bearer. A
// wrong or missing key is 401; a body without a "from" text or a "to" list of texts is 422
// {"message"}; otherwise 200 {"id"}. A test may script the next answers instead and reads
// what arrived.

#include <httplib.h>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/local_http_server.hpp"

namespace mirevast::testing {

class FakeEmailService {
 public:
  struct Seen {
    std::string authorization;
    std::string body;
  };

  explicit FakeEmailService(std::string key);

  std::string base_url() const { return server_.url(""); }
  void answer_with(int status, std::string body);
  std::vector<Seen> requests() const;

 private:
  void answer(const httplib::Request& request, httplib::Response& response);

  std::string key_;
  mutable std::mutex mutex_;
  std::optional<std::pair<int, std::string>> scripted_;
  std::vector<Seen> seen_;
  LocalHttpServer server_;
};

}  // namespace mirevast::testing
