#pragma once
// A signed-in account as the program holds it (support/hosted_profile.hpp). The backend has the
// organisations o1 and o2; Olga is a member of o1, Otto of o2, Nina of none and Max of both.

#include <chrono>
#include <string>
#include <string_view>

#include "support/hosted_profile.hpp"

namespace mirevast::account {

inline constexpr const char* kOlga = "olga@example.test";
inline constexpr const char* kOtto = "otto@example.test";
inline constexpr const char* kNina = "nina@example.test";
inline constexpr const char* kMax = "max@example.test";

class HostedAccountTest : public testing::HostedProfileTest {
 protected:
  void SetUp() override {
    HostedProfileTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    backend.add_organization("o1", "Erste GmbH");
    backend.add_organization("o2", "Zweite KG");
    olga_id = backend.add_user({.email = kOlga, .password = "passwort-olga"});
    const std::string otto = backend.add_user({.email = kOtto, .password = "passwort-otto"});
    backend.add_user({.email = kNina, .password = "passwort-nina"});
    const std::string max = backend.add_user({.email = kMax, .password = "passwort-max"});
    backend.add_membership(olga_id, "o1", "owner");
    backend.add_membership(otto, "o2", "owner");
    backend.add_membership(max, "o1");
    backend.add_membership(max, "o2");
  }

  using HostedProfileTest::point_settings_at;
  void point_settings_at(const std::string& url) {
    point_settings_at(url, backend.publishable_key());
  }

  cloud::CloudSession sign_in(const std::string& email) { return store_session_of(email); }

  // The same, with an access token that is due for renewal when it arrives.
  cloud::CloudSession sign_in_due(const std::string& email) {
    backend.set_access_token_lifetime(std::chrono::seconds(0));
    cloud::CloudSession session = sign_in(email);
    backend.set_access_token_lifetime(std::chrono::hours(1));
    return session;
  }

  bool entry_present() {
    auto stored = keyring->get(cloud::kCloudSessionEntry);
    return stored && stored->has_value();
  }

  int token_requests(std::string_view grant) {
    int count = 0;
    for (const auto& request : backend.requests()) {
      count += request.target == "/auth/v1/token?grant_type=" + std::string(grant);
    }
    return count;
  }

  std::string olga_id;
};

}  // namespace mirevast::account
