#pragma once
// Misbehaviour a test can order for a route: a given answer, a wait before the usual answer,
// a connection closed in the middle of the body (before or after the request was served), or a
// body that is not valid JSON. A fault
// applies to one method (or every method) on paths that begin with a prefix, for the next N
// requests or for good; the first fault that matches a request wins.

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mirevast::testing {

enum class FaultAction {
  answer,          // status and body as given, nothing else happens
  delay,           // wait, then serve the request as usual
  cut_body,        // status and headers, part of a body, then the connection is closed
  malformed_json,  // status with a body that is cut off in the middle of a JSON value
  // the request is served as usual (a write is committed), then its answer is cut like
  // cut_body: the client cannot tell whether the write happened
  cut_after_serving,
};

struct HostedFault {
  std::string method = {};       // "GET", "POST", …; empty: every method
  std::string path_prefix = {};  // compared with the path, without the query
  FaultAction action = FaultAction::answer;
  int status = 200;
  std::string body = {};              // the body of `answer`
  std::chrono::milliseconds delay{};  // the wait of `delay`
  int times = 0;                      // how many requests it applies to; 0: every one
};

class FaultTable {
 public:
  void add(HostedFault fault);
  void clear();
  // The fault for this request, counted as used.
  std::optional<HostedFault> take(std::string_view method, std::string_view path);

 private:
  struct Entry {
    HostedFault fault;
    int used = 0;
  };
  std::mutex mutex_;
  std::vector<Entry> entries_;
};

// Carries the fault out on the response. True when that is the whole answer, false when the
// request is to be served as usual afterwards.
bool apply_fault(const HostedFault& fault, httplib::Response& response);

// What a fault does to the usual answer once the request was served.
void finish_fault(const HostedFault& fault, httplib::Response& response);

}  // namespace mirevast::testing
