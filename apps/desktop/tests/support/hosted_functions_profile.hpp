#pragma once
// A program profile against the loopback backend with its research, e-mail and ranking
// functions served, and one user who can be signed in.

#include <string>

#include "support/hosted/research_functions.hpp"
#include "support/hosted_profile.hpp"
#include "support/live_commands_test.hpp"

namespace mirevast::testing {

inline constexpr const char* kFunctionUser = "rita@example.test";

class HostedFunctionsTest : public HostedProfileTest {
 protected:
  void SetUp() override {
    HostedProfileTest::SetUp();
    backend.add_user({.email = kFunctionUser, .password = "p-rita"});
  }

  // Signs the user in and clears what the sign-in sent.
  std::string sign_in() {
    const std::string token(store_session_of(kFunctionUser).access_token.view());
    backend.clear_requests();
    return token;
  }

  // The requests that reached a path beginning with `prefix`.
  std::vector<LoggedRequest> requests_to(std::string_view prefix) const {
    std::vector<LoggedRequest> found;
    for (LoggedRequest& request : backend.requests()) {
      if (request.path().starts_with(prefix)) {
        found.push_back(std::move(request));
      }
    }
    return found;
  }

  std::shared_ptr<ResearchFunctions> functions = ResearchFunctions::serve(backend);
};

}  // namespace mirevast::testing
