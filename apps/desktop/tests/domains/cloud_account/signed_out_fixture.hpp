#pragma once
// The program before a sign-in (support/hosted_profile.hpp). The backend knows Alice
// (organisation org-a) and Bob; a test may store Bob's session first to see what a sign-in does
// to an earlier one.

#include <string>
#include <string_view>
#include <vector>

#include "support/hosted_profile.hpp"

namespace mirevast::cloud_account {

inline constexpr const char* kAlice = "alice@example.test";
inline constexpr const char* kAlicePassword = "passwort-alice";
inline constexpr const char* kBob = "bob@example.test";
inline constexpr const char* kStatesPath = "/rest/v1/mirevast_account_states";
// Nothing listens there: a backend that is down.
inline const std::string kDownUrl = "http://127.0.0.1:1";

class SignedOutTest : public testing::HostedProfileTest {
 protected:
  void SetUp() override {
    HostedProfileTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    backend.add_organization("org-a", "Alpha GmbH");
    alice_id = backend.add_user({.email = kAlice, .password = kAlicePassword});
    backend.add_membership(alice_id, "org-a", "owner");
    backend.add_user({.email = kBob, .password = "passwort-bob"});
  }

  // Bob's session in the keyring, as an earlier sign-in left it; answers its access token.
  std::string store_bobs_session() {
    return std::string(store_session_of(kBob).access_token.view());
  }

  std::vector<testing::LoggedRequest> requests_to(std::string_view path) {
    std::vector<testing::LoggedRequest> found;
    for (auto& request : backend.requests()) {
      if (request.path() == path) {
        found.push_back(std::move(request));
      }
    }
    return found;
  }

  // The state lookup answers with these rows whatever the table holds.
  void answer_states(std::string rows) {
    backend.add_fault({.method = "GET", .path_prefix = kStatesPath, .body = std::move(rows)});
  }

  std::string alice_id;
};

}  // namespace mirevast::cloud_account
