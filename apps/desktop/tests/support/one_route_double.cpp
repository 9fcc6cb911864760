/*
 * The constructor registers one GET handler, which logs a request and answers it in a single
 * locked step. Tests change the answer or copy the log through the same mutex, so a new answer
 * applies to requests handled after it.
 */
#include "support/one_route_double.hpp"

namespace mirevast::testing {

std::string OneRouteDouble::Seen::header(const std::string& name) const {
  const auto found = headers.find(name);
  return found != headers.end() ? found->second : std::string();
}

// `server_` is the last member, so the state its handler uses exists before it and is destroyed
// after it.
OneRouteDouble::OneRouteDouble(std::string path, int status, std::string body)
    : status_(status), body_(std::move(body)), server_([this, path](httplib::Server& server) {
        server.Get(path, [this](const httplib::Request& request, httplib::Response& response) {
          answer(request, response);
        });
      }) {}

void OneRouteDouble::answer_with(int status, std::string body) {
  const std::lock_guard lock(mutex_);
  status_ = status;
  body_ = std::move(body);
}

std::vector<OneRouteDouble::Seen> OneRouteDouble::requests() const {
  const std::lock_guard lock(mutex_);
  return seen_;
}

void OneRouteDouble::answer(const httplib::Request& request, httplib::Response& response) {
  const std::lock_guard lock(mutex_);
  seen_.push_back({request.target, request.headers});
  response.status = status_;
  response.set_content(body_, "application/json");
}

}  // namespace mirevast::testing
