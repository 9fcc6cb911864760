#pragma once
// Signed in to organisation o1 at the loopback hosted backend, whose payout functions are
// served: the payout commands through the dispatcher, the requests the backend saw and the
// payouts of its tables. Local writes need the development mode, which a test sets.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "domains/account/hosted_account_fixture.hpp"
#include "support/hosted/payout_functions.hpp"

namespace mirevast::payouts {

inline constexpr std::string_view kAccountScope = "cloud:o1";

// 45,00 € on 2 June 2025.
inline Json new_payout(Json extra = Json::object()) {
  Json args = {{"occurredOn", "2025-06-02"},
               {"amountCents", 4500},
               {"currency", "EUR"},
               {"description", "Juni"}};
  args.update(extra);
  return args;
}

class PayoutsAccountTest : public account::HostedAccountTest {
 protected:
  void SetUp() override {
    HostedAccountTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    testing::serve_payout_functions(backend);
    sign_in(account::kOlga);
  }

  Json call(std::string_view name, Json args = Json::object()) {
    return commands.call(name, std::move(args));
  }

  std::int64_t audits(std::string_view action) {
    return live.integer("SELECT count(*) FROM audit_logs WHERE action = '" + std::string(action) +
                        "'");
  }

  // Every request but the organisation lookup, as "METHOD target".
  std::vector<std::string> payout_requests() {
    std::vector<std::string> seen;
    for (const auto& request : backend.requests()) {
      if (request.path() != "/rest/v1/organization_members") {
        seen.push_back(request.method + " " + request.target);
      }
    }
    return seen;
  }

  std::int64_t hosted_payouts(std::string_view organization) {
    return backend
        .query("SELECT count(*) AS n FROM payouts WHERE organization_id = ?",
               {std::string(organization)})[0]["n"]
        .get<std::int64_t>();
  }
};

}  // namespace mirevast::payouts
