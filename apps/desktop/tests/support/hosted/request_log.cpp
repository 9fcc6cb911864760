/*
 * Keeps a copy of each recorded request under a mutex, so that a test can read them while the
 * server's threads add more.
 */
#include "support/hosted/request_log.hpp"

namespace mirevast::testing {

namespace {

// The server notes the connection's ends among the headers; they are not what the client sent.
httplib::Headers sent_headers(const httplib::Headers& headers) {
  httplib::Headers sent;
  for (const auto& [name, value] : headers) {
    if (name != "REMOTE_ADDR" && name != "REMOTE_PORT" && name != "LOCAL_ADDR" &&
        name != "LOCAL_PORT") {
      sent.emplace(name, value);
    }
  }
  return sent;
}

}  // namespace

std::string LoggedRequest::path() const {
  // Without a "?" find gives npos, and substr then returns the whole target.
  return target.substr(0, target.find('?'));
}

std::string LoggedRequest::header(std::string_view name) const {
  const auto found = headers.find(std::string(name));
  return found == headers.end() ? std::string() : found->second;
}

void RequestLog::record(const httplib::Request& request) {
  std::lock_guard lock(mutex_);
  entries_.push_back({request.method, request.target, sent_headers(request.headers), request.body});
}

std::vector<LoggedRequest> RequestLog::entries() const {
  // The lock is held while the list is copied; the caller's copy is unaffected by later requests
  // or a clear.
  std::lock_guard lock(mutex_);
  return entries_;
}

void RequestLog::clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace mirevast::testing
