/*
 * Answers one HTTP route from a prepared list, in order, and records what each request carried and
 * when it came. The mutex guards the record, which the handler writes while a test may read it.
 */
#include "support/usage_service.hpp"

#include <algorithm>

namespace mirevast::testing {

UsageServiceDouble::UsageServiceDouble(std::vector<Answer> answers)
    : answers_(std::move(answers)), server_([this](httplib::Server& server) {
        server.Get("/api/usage/status",
                   [this](const httplib::Request& request, httplib::Response& response) {
                     answer(request, response);
                   });
      }) {}

std::vector<UsageServiceDouble::Seen> UsageServiceDouble::requests() const {
  const std::lock_guard lock(mutex_);
  return seen_;
}

void UsageServiceDouble::answer(const httplib::Request& request, httplib::Response& response) {
  const std::lock_guard lock(mutex_);
  seen_.push_back({request.target, request.get_header_value("Authorization"),
                   request.get_header_value("X-Mirevast-Client-Version"),
                   std::chrono::steady_clock::now()});
  // seen_ already includes this request, so with two answers the first three requests get indexes
  // 0, 1 and 1: the last answer repeats. The list needs at least one entry.
  const Answer& next = answers_[std::min(seen_.size(), answers_.size()) - 1];
  response.status = next.status;
  response.set_content(next.body, "application/json");
}

}  // namespace mirevast::testing
