/*
 * Registers a handler for the administration function and answers each call from what the test has
 * set. A call is recorded first; then a reply set for its action wins, then the generated audit
 * trail, then a plain echo of the action name. The setters and the handler share one mutex, so a
 * test can change the replies between calls.
 */
#include "support/hosted/admin_functions.hpp"

#include <algorithm>

namespace mirevast::testing {

namespace {

constexpr std::string_view kPrefix = "/functions/v1/mirevast-admin/";

std::int64_t integer_member(const Json& parameters, const char* name, std::int64_t fallback) {
  // A missing member, a text or a fraction such as 2.5 yields the fallback, as does a body that is
  // no object.
  if (parameters.is_object() && parameters.contains(name) && parameters[name].is_number_integer()) {
    return parameters[name].get<std::int64_t>();
  }
  return fallback;
}

}  // namespace

AdminFunctions::AdminFunctions(HostedBackend& backend) {
  // The handler holds a bare pointer to this object, which must therefore outlive the calls the
  // backend makes to it.
  backend.on_function("mirevast-admin", [this](const HostedCall& call) { return answer(call); });
}

void AdminFunctions::set_reply(const std::string& action, int status, std::string body) {
  std::lock_guard lock(mutex_);
  replies_[action] = {status, std::move(body)};
}

void AdminFunctions::set_audit_trail(std::int64_t count) {
  std::lock_guard lock(mutex_);
  audit_count_ = count;
}

void AdminFunctions::set_audit_page_length(std::optional<std::int64_t> length) {
  std::lock_guard lock(mutex_);
  audit_page_length_ = length;
}

void AdminFunctions::fail_audit_request(int number, int status, std::string body) {
  std::lock_guard lock(mutex_);
  audit_failures_[number] = {status, std::move(body)};
}

std::vector<AdminRequest> AdminFunctions::received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

std::vector<AdminRequest> AdminFunctions::received(const std::string& action) const {
  std::vector<AdminRequest> found;
  // Filters the copy made by the other overload, which takes the lock itself; locking here as well
  // would deadlock on the non-recursive mutex.
  for (auto& request : received()) {
    if (request.action == action) {
      found.push_back(std::move(request));
    }
  }
  return found;
}

Json AdminFunctions::audit_entry(std::int64_t number) {
  return Json{{"result", "ok"},
              {"id", number},
              {"actorEmail", "admin@example.test"},
              {"note", "Prüfung Nr. " + std::to_string(number)},
              {"details", Json{{"zeta", 1}, {"alpha", Json::array()}, {"mid", Json::object()}}}};
}

HostedReply AdminFunctions::answer(const HostedCall& call) {
  const std::string action =
      call.request.path.substr(std::min(call.request.path.size(), kPrefix.size()));
  std::lock_guard lock(mutex_);
  received_.push_back({action, call.body, call.request.body});
  // Comes before the audit branch, so a reply set for "audit" replaces the pages and those calls
  // are not counted as audit requests.
  if (const auto reply = replies_.find(action); reply != replies_.end()) {
    return {reply->second.status, reply->second.body};
  }
  if (action == "audit") {
    return audit_page(call.body);
  }
  return {200, Json{{"action", action}}.dump()};
}

// Runs with the mutex already held by answer(), so it must not lock it.
HostedReply AdminFunctions::audit_page(const Json& parameters) {
  // Failed requests count too: with a failure set for number 2, the second request fails and a
  // retry is number 3.
  ++audit_requests_;
  if (const auto failure = audit_failures_.find(audit_requests_);
      failure != audit_failures_.end()) {
    return {failure->second.status, failure->second.body};
  }
  const std::int64_t offset = std::max<std::int64_t>(0, integer_member(parameters, "offset", 0));
  // A set page length overrides the request's limit. With neither, the limit is 0 and the page is
  // empty, though "total" still gives the full count.
  const std::int64_t limit = audit_page_length_.value_or(
      std::max<std::int64_t>(0, integer_member(parameters, "limit", 0)));
  Json entries = Json::array();
  // With 5 entries, offset 3 and limit 4, the end is min(5, 7), so entries 3 and 4 are sent. An
  // offset past the end gives an empty page.
  for (std::int64_t number = offset; number < std::min(audit_count_, offset + limit); ++number) {
    entries.push_back(audit_entry(number));
  }
  return {200, Json{{"total", audit_count_}, {"entries", std::move(entries)}}.dump()};
}

}  // namespace mirevast::testing
