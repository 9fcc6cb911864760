#pragma once
// The one error of every call to the hosted memory service, and how an answer the caller does
// not count as a success becomes one. Its description is the German text the user and the log
// read.

#include <string>
#include <string_view>

namespace mirevast::memory {

struct CloudMemoryError {
  enum class Kind {
    not_configured,    // an address or the key is blank
    session_expired,   // 401
    forbidden,         // 403; detail: the service's message
    rejected,          // a check or a backend function refused the data; detail: its message
    not_deployed,      // the requested database function does not exist
    unreachable,       // detail: what the HTTP client or the service said
    unexpected,        // detail: the service's message, or why the answer was unreadable
    answer_too_large,  // the service's answer passed its size limit
  };
  Kind kind;
  std::string detail;

  bool operator==(const CloudMemoryError&) const = default;
};

std::string describe(const CloudMemoryError& error);

// The message is the body's "error", else its "message", else the whole body; the case comes
// from the status and the body's "code".
CloudMemoryError classify_cloud_error(int status, std::string_view body);

}  // namespace mirevast::memory
