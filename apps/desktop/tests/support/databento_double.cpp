/*
 * Serves scripted answers over local HTTP and records what was asked. The server's handler passes
 * each request to answer, which logs it, checks the key and picks the answer; requests hands out a
 * copy of the log. One mutex guards the log, since requests arrive outside the test's own calls.
 */
#include "support/databento_double.hpp"

#include "base/base64.hpp"

namespace mirevast::testing {

namespace {

std::string with_now(std::string body) {
  const std::string now = std::to_string(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                             std::chrono::system_clock::now().time_since_epoch())
                                             .count());
  // The search restarts at the front after each replacement. It ends because the digits put in
  // contain no new placeholder.
  for (std::size_t at = body.find("{now}"); at != std::string::npos; at = body.find("{now}")) {
    body.replace(at, 5, now);
  }
  return body;
}

}  // namespace

DatabentoDouble::DatabentoDouble(std::string api_key, std::vector<Answer> script)
    : expected_authorization_("Basic " + base::base64_encode(api_key + ":")),
      script_(std::move(script)),
      server_([this](httplib::Server& server) {
        server.Get("/v0/timeseries.get_range",
                   [this](const httplib::Request& request, httplib::Response& response) {
                     answer(request, response);
                   });
      }) {}

std::vector<DatabentoDouble::Seen> DatabentoDouble::requests() const {
  const std::lock_guard lock(mutex_);
  return seen_;
}

void DatabentoDouble::answer(const httplib::Request& request, httplib::Response& response) {
  const std::lock_guard lock(mutex_);
  const std::string authorization = request.get_header_value("Authorization");
  seen_.push_back({request.target, authorization, std::chrono::steady_clock::now()});
  if (authorization != expected_authorization_) {
    response.status = 401;
    return;
  }
  // The request is already in the log, hence the minus one. With two answers, request 1 takes
  // index 0 and requests 2 and 3 take index 1. Refused requests are logged too and so use up a
  // place. The script needs at least one answer.
  const Answer& next = script_[std::min(seen_.size(), script_.size()) - 1];
  response.status = next.status;
  response.set_content(with_now(next.body), "application/json");
}

}  // namespace mirevast::testing
