/*
 * Answers POST /emails on a local server and keeps what arrived, so a test can check both sides of
 * an exchange. Each request is logged first, then gets the scripted answer if one is set, and
 * otherwise passes the key check and the body check in turn. One mutex covers the log and the
 * script, since the test and the server's handler both use them.
 */
#include "support/fake_email_service.hpp"

#include "base/json.hpp"

namespace mirevast::testing {

namespace {

// An empty "to" list passes, as the loop then finds nothing to object to.
bool well_formed(const Json& body) {
  if (!body.is_object() || !body.contains("from") || !body["from"].is_string() ||
      !body.contains("to") || !body["to"].is_array()) {
    return false;
  }
  for (const Json& recipient : body["to"]) {
    if (!recipient.is_string()) {
      return false;
    }
  }
  return true;
}

}  // namespace

FakeEmailService::FakeEmailService(std::string key)
    : key_(std::move(key)), server_([this](httplib::Server& server) {
        server.Post("/emails", [this](const httplib::Request& request,
                                      httplib::Response& response) { answer(request, response); });
      }) {}

void FakeEmailService::answer_with(int status, std::string body) {
  std::lock_guard lock(mutex_);
  // Stays in force for all later requests, which then skip the key and body checks.
  scripted_ = {status, std::move(body)};
}

std::vector<FakeEmailService::Seen> FakeEmailService::requests() const {
  std::lock_guard lock(mutex_);
  return seen_;
}

void FakeEmailService::answer(const httplib::Request& request, httplib::Response& response) {
  std::lock_guard lock(mutex_);
  seen_.push_back({request.get_header_value("Authorization"), request.body});
  if (scripted_) {
    response.status = scripted_->first;
    response.set_content(scripted_->second, "application/json");
    return;
  }
  if (request.get_header_value("Authorization") != "Bearer " + key_) {
    response.status = 401;
    response.set_content(R"({"message":"API key is invalid"})", "application/json");
    return;
  }
  // With exceptions off, text that is not JSON parses to a discarded value, which is no object and
  // so ends in 422.
  if (!well_formed(Json::parse(request.body, nullptr, false))) {
    response.status = 422;
    response.set_content(R"({"message":"from and to are required"})", "application/json");
    return;
  }
  response.status = 200;
  response.set_content(R"({"id":"4ef9a417-02e9-4d39-ad75-9611e0fcc33c"})", "application/json");
}

}  // namespace mirevast::testing
