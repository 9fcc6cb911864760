#pragma once
// The backend with two organisations, Alpha (org-a) with Alice and Beta (org-b) with Bob, and
// a plain HTTP client that sends what the program's cloud client sends: the publishable key,
// a bearer token, a raw target (nothing re-encoded) and JSON bodies.

#include <gtest/gtest.h>
#include <httplib.h>

#include <string>

#include "base/json.hpp"
#include "support/hosted/hosted_backend.hpp"

namespace mirevast::testing {

inline constexpr const char* kAlice = "alice@example.test";
inline constexpr const char* kBob = "bob@example.test";
inline const httplib::Headers kReturnRows{{"Prefer", "return=representation"}};

class HostedFixture : public ::testing::Test {
 protected:
  HostedFixture() {
    backend.add_organization("org-a", "Alpha GmbH");
    backend.add_organization("org-b", "Beta KG");
    alice_id = backend.add_user({.email = kAlice, .password = "passwort-alice"});
    bob_id = backend.add_user({.email = kBob, .password = "passwort-bob"});
    backend.add_membership(alice_id, "org-a", "owner");
    backend.add_membership(bob_id, "org-b", "owner");
  }

  std::string token_of(const std::string& email) {
    return backend.session_for(email)["access_token"].get<std::string>();
  }

  // With the publishable key; with "Authorization: Bearer" unless the token is empty.
  httplib::Result send(const std::string& method, const std::string& target,
                       const std::string& token, const std::string& body = "",
                       const httplib::Headers& headers = {}) {
    httplib::Client client("127.0.0.1", backend.port());
    client.set_url_encode(false);
    httplib::Request request;
    request.method = method;
    request.path = target;
    request.headers = headers;
    request.set_header("apikey", backend.publishable_key());
    if (!token.empty()) {
      request.set_header("Authorization", "Bearer " + token);
    }
    if (!body.empty()) {
      request.body = body;
      request.set_header("Content-Type", "application/json");
    }
    return client.send(request);
  }

  httplib::Result send_as(const std::string& email, const std::string& method,
                          const std::string& target, const std::string& body = "",
                          const httplib::Headers& headers = {}) {
    return send(method, target, token_of(email), body, headers);
  }

  // The body of a GET by the user, which must succeed.
  Json rows_for(const std::string& email, const std::string& target) {
    const auto answer = send_as(email, "GET", target);
    EXPECT_TRUE(answer) << target;
    if (!answer) {
      return nullptr;
    }
    EXPECT_EQ(answer->status, 200) << target << ": " << answer->body;
    return Json::parse(answer->body, nullptr, false);
  }

  HostedBackend backend;
  std::string alice_id;
  std::string bob_id;
};

inline Json body_of(const httplib::Result& answer) {
  return answer ? Json::parse(answer->body, nullptr, false) : Json(nullptr);
}

}  // namespace mirevast::testing
