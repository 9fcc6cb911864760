#pragma once
// Signed in to organisation o1 at the loopback hosted backend that holds the goals table, with
// a goal of o2 beside o1's; the goal commands through the dispatcher.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "domains/account/hosted_account_fixture.hpp"
#include "support/hosted/goal_tables.hpp"

namespace mirevast::goals {

class CloudGoalsTest : public account::HostedAccountTest {
 protected:
  void SetUp() override {
    HostedAccountTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    testing::create_goal_tables(backend);
    backend.execute(
        "INSERT INTO business_goals (id, organization_id, title, target_value, current_value, "
        "created_at) VALUES ('g-o2', 'o2', 'Fremdes Ziel', 10, 3, '2025-01-01T00:00:00Z')");
    sign_in(account::kOlga);
  }

  Json call(std::string_view name, Json args = Json::object()) {
    return commands.call(name, std::move(args));
  }

  // The requests on the goals table, as "METHOD target".
  std::vector<std::string> goal_requests() {
    std::vector<std::string> seen;
    for (const auto& request : backend.requests()) {
      if (request.path() == "/rest/v1/business_goals") {
        seen.push_back(request.method + " " + request.target);
      }
    }
    return seen;
  }

  std::string last_goal_body() {
    std::string body;
    for (const auto& request : backend.requests()) {
      if (request.path() == "/rest/v1/business_goals") {
        body = request.body;
      }
    }
    return body;
  }
};

}  // namespace mirevast::goals
