#pragma once
// Olga signed in to organisation o1 at the loopback hosted backend that holds the brain graph
// (support/hosted/brain_functions.hpp); the brain commands through the dispatcher.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "domains/account/hosted_account_fixture.hpp"
#include "support/hosted/brain_functions.hpp"

namespace mirevast::brain {

class BrainGraphTest : public account::HostedAccountTest {
 protected:
  void SetUp() override {
    HostedAccountTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    testing::serve_brain_graph(backend);
    sign_in(account::kOlga);
  }

  Json call(std::string_view name, Json args = Json::object()) {
    return commands.call(name, std::move(args));
  }

  // The graph's requests as "METHOD target", without the organisation lookup.
  std::vector<std::string> graph_requests() {
    std::vector<std::string> seen;
    for (const auto& request : backend.requests()) {
      if (request.path() != "/rest/v1/organization_members") {
        seen.push_back(request.method + " " + request.target);
      }
    }
    return seen;
  }

  std::string last_body() {
    const auto requests = backend.requests();
    return requests.empty() ? std::string() : requests.back().body;
  }

  std::string node(const std::string& domain, const std::string& type, const std::string& label,
                   const std::string& status = "active",
                   const std::string& created_at = "2025-01-01T00:00:00Z") {
    return testing::add_knowledge_node(backend, "o1", domain, type, label, status, created_at);
  }
};

}  // namespace mirevast::brain
