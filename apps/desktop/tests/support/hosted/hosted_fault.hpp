#pragma once
// Misbehaviour a test can order for a route: a given answer, a wait before the usual answer,
// a connection closed in the middle of the body, the same after the request was carried out,
// a body that is not valid JSON, or one without end (announced as 4 GiB, or chunked for ever;
// either goes on until the client drops the connection). A fault
// applies to one method (or every method) on paths that begin with a prefix, after the first M
// matching requests, for the next N or for good; the first fault that applies to a request wins.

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
  serve_then_cut,  // served as usual, then the answer's body is cut off: done, but never told
  huge_body,       // status, "Content-Length: 4294967296", and filler as long as it is read
  endless_chunks,  // status and a chunked body of filler that never ends
};

// What the two endless faults send, 64 KiB at a time: a JSON array that never closes.
void send_endless_body(httplib::Response& response, int status, bool announce_length);

struct HostedFault {
  std::string method = {};       // "GET", "POST", …; empty: every method
  std::string path_prefix = {};  // compared with the path, without the query
  FaultAction action = FaultAction::answer;
  int status = 200;
  std::string body = {};              // the body of `answer`
  std::chrono::milliseconds delay{};  // the wait of `delay`
  int times = 0;                      // how many requests it applies to; 0: every one
  int skip = 0;                       // how many matching requests pass untouched first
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
    int seen = 0;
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
