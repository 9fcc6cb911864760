/*
 * All three POST routes lead to one function, which logs the request, looks up the reply set for
 * its path, waits out the delay and answers. Replies and log share one mutex, so a test can change
 * a reply or copy the log while requests run.
 */
#include "support/own_api_double.hpp"

#include <thread>

namespace mirevast::testing {

std::string OwnApiDouble::Seen::header(const std::string& name) const {
  const auto found = headers.find(name);
  return found != headers.end() ? found->second : std::string();
}

OwnApiDouble::OwnApiDouble()
    : server_([this](httplib::Server& server) {
        for (const char* path : {kMarket, kSearch, kResearch}) {
          server.Post(path,
                      [this, path](const httplib::Request& request, httplib::Response& response) {
                        serve(path, request, response);
                      });
        }
      }) {}

void OwnApiDouble::answer(const std::string& path, Reply reply) {
  const std::lock_guard lock(mutex_);
  replies_[path] = std::move(reply);
}

std::vector<OwnApiDouble::Seen> OwnApiDouble::requests() const {
  const std::lock_guard lock(mutex_);
  return seen_;
}

// The delay is served outside the lock, so that two routes can be slow at the same time.
void OwnApiDouble::serve(const std::string& path, const httplib::Request& request,
                         httplib::Response& response) {
  // A path without a set reply keeps these defaults: status 200, body "{}" and no delay. The copy
  // lets the reply be used after the lock is released, even if the test replaces it meanwhile.
  Reply reply;
  {
    const std::lock_guard lock(mutex_);
    seen_.push_back({path, request.body, request.headers, std::chrono::steady_clock::now()});
    if (const auto found = replies_.find(path); found != replies_.end()) {
      reply = found->second;
    }
  }
  std::this_thread::sleep_for(reply.delay);
  response.status = reply.status;
  response.set_content(reply.body, "application/json");
}

}  // namespace mirevast::testing
