#pragma once
// The hosted administration function "mirevast-admin" on the loopback backend, answering as a
// test orders: per action a status and body (by default 200 with {"action": <name>}), an audit
// trail of N generated entries that honours "limit" and "offset", and a failure on a given
// page of it. It keeps every action and parameter object it received, in order.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "support/hosted/hosted_backend.hpp"

namespace mirevast::testing {

struct AdminRequest {
  std::string action;  // the last path segment
  Json parameters;     // the body as received (null when it was not JSON)
  std::string body;    // its bytes, for checking the order of members
};

class AdminFunctions {
 public:
  explicit AdminFunctions(HostedBackend& backend);

  void set_reply(const std::string& action, int status, std::string body);
  // "audit" answers {"entries": the page, "total": count} from entries 0 … count-1. Each entry's
  // members arrive out of byte order and one holds non-ASCII text.
  void set_audit_trail(std::int64_t count);
  // Audit pages longer than asked for (the function's own page length), or none: as asked.
  void set_audit_page_length(std::optional<std::int64_t> length);
  // The audit request with this number (counted from 1) is answered with this status and body.
  void fail_audit_request(int number, int status, std::string body);

  std::vector<AdminRequest> received() const;
  std::vector<AdminRequest> received(const std::string& action) const;

  // The generated entry with this number, as sent.
  static Json audit_entry(std::int64_t number);

 private:
  HostedReply answer(const HostedCall& call);
  HostedReply audit_page(const Json& parameters);

  struct Reply {
    int status;
    std::string body;
  };

  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::int64_t audit_count_ = 0;
  std::optional<std::int64_t> audit_page_length_;
  std::map<int, Reply> audit_failures_;  // by request number
  int audit_requests_ = 0;
  std::vector<AdminRequest> received_;
};

}  // namespace mirevast::testing
