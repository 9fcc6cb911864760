#pragma once
// A loopback stand-in for the system's own API service and the hosted research function: the
// market analysis, the search and "/research", each answering with the status, body and delay
// the test set, and a log of every request with its body, headers and arrival time.

#include <httplib.h>

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "support/local_http_server.hpp"

namespace mirevast::testing {

class OwnApiDouble {
 public:
  static constexpr const char* kMarket = "/api/market/analyze";
  static constexpr const char* kSearch = "/api/research/search";
  static constexpr const char* kResearch = "/research";

  // An analysis of one instrument on one timeframe, and one search hit, as the service answers.
  static constexpr const char* kSampleAnalysis =
      R"({"symbol":"EURUSD","market":{"displaySymbol":"EUR/USD",)"
      R"("current":{"latestPrice":1.08,"freshness":"live","dataAgeSeconds":3},)"
      R"("timeframes":{"1h":{"latestClose":1,"structure":{"trend":"up"}}},)"
      R"("confluence":{"timeframesAnalyzed":1,"uptrendCount":1,"downtrendCount":0,)"
      R"("rangeCount":0}}})";
  static constexpr const char* kSampleHits =
      R"({"results":[{"url":"u","title":"t","snippet":"s"}]})";

  struct Reply {
    int status = 200;
    std::string body = "{}";
    std::chrono::milliseconds delay{0};
  };

  struct Seen {
    std::string path;
    std::string body;
    httplib::Headers headers;
    std::chrono::steady_clock::time_point arrived;

    // The first value of that header, or empty.
    std::string header(const std::string& name) const;
    bool has_header(const std::string& name) const { return headers.contains(name); }
  };

  OwnApiDouble();

  std::string base_url() const { return server_.url(""); }
  void answer(const std::string& path, Reply reply);
  std::vector<Seen> requests() const;

 private:
  void serve(const std::string& path, const httplib::Request& request, httplib::Response& response);

  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::vector<Seen> seen_;
  LocalHttpServer server_;
};

}  // namespace mirevast::testing
