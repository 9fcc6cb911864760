#pragma once
// A calendar feed server over TLS on 127.0.0.1 for the subscription tests: its own certificate
// authority and leaf, made by openssl at start in a folder of its own, which the test process
// trusts (net::trust_extra_ca_file) for as long as the server lives. Each path answers as the
// test scripts it (status, body, markers, a redirect, a stall, a cut or huge body); every request
// is logged with its conditional headers.

#include <httplib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "support/local_http_server.hpp"
#include "support/test_certificates.hpp"

namespace mirevast::testing {

struct FeedAnswer {
  int status = 200;
  std::string body = {};
  std::optional<std::string> etag = {};           // a matching If-None-Match answers 304
  std::optional<std::string> last_modified = {};  // sent as it is
  std::optional<std::string> location = {};       // for a redirect status
  std::chrono::milliseconds stall{0};             // before the answer begins
  bool cut = false;                               // announces more body than it sends
  std::uint64_t huge = 0;                         // a body of this many bytes, sent lazily
};

struct FeedRequest {
  std::string path;
  std::optional<std::string> if_none_match;
  std::optional<std::string> if_modified_since;
};

class FeedServer {
 public:
  FeedServer();
  ~FeedServer();
  FeedServer(const FeedServer&) = delete;
  FeedServer& operator=(const FeedServer&) = delete;

  void answer(const std::string& path, FeedAnswer answer);
  std::vector<FeedRequest> requests() const;
  // https://127.0.0.1:<port><path>
  std::string url(const std::string& path) const;
  std::uint16_t port() const { return server_->port(); }
  std::filesystem::path ca_file() const { return certificates_.ca_file(); }

 private:
  void serve(const httplib::Request& request, httplib::Response& response);

  TestCertificates certificates_;
  std::string trusted_before_;  // the authority the process trusted before this server
  mutable std::mutex mutex_;
  std::map<std::string, FeedAnswer> answers_;
  std::vector<FeedRequest> requests_;
  std::unique_ptr<LocalHttpServer> server_;  // last: it serves from the members above
};

// A small calendar of the given events, each "uid|DTSTART value|summary".
std::string feed_calendar(const std::vector<std::string>& events);

}  // namespace mirevast::testing
