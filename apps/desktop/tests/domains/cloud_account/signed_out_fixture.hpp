#pragma once
// The program before a sign-in: an encrypted live database whose cloud settings point at the
// loopback hosted backend, and the real keyring under a service name of the test's own. The
// backend knows Alice (organisation org-a) and Bob; a test may store Bob's session first to
// see what a sign-in does to an earlier one.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cloud/auth_client.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "platform/linux/libsecret_secret_store.hpp"
#include "support/command_harness.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/live_database.hpp"

namespace mirevast::cloud_account {

inline constexpr const char* kAlice = "alice@example.test";
inline constexpr const char* kAlicePassword = "passwort-alice";
inline constexpr const char* kBob = "bob@example.test";
inline constexpr const char* kStatesPath = "/rest/v1/mirevast_account_states";
// Nothing listens there: a backend that is down.
inline const std::string kDownUrl = "http://127.0.0.1:1";

class SignedOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
      GTEST_SKIP() << "no D-Bus session bus; run the tests through scripts/with-keyring";
    }
    backend.add_organization("org-a", "Alpha GmbH");
    alice_id = backend.add_user({.email = kAlice, .password = kAlicePassword});
    backend.add_membership(alice_id, "org-a", "owner");
    backend.add_user({.email = kBob, .password = "passwort-bob"});
    point_settings_at(backend.url(), backend.publishable_key());
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = keyring;
  }

  void TearDown() override {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) {
      EXPECT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
    }
  }

  void point_settings_at(const std::string& url, const std::string& key) {
    auto connection = live.pool().acquire();
    ASSERT_TRUE(connection);
    ASSERT_TRUE(
        cloud::store_cloud_settings(connection->get(), {true, url, key, url + "/functions/v1"}));
  }

  // Bob's session in the keyring, as an earlier sign-in left it; answers its access token.
  std::string store_bobs_session() {
    auto session =
        cloud::parse_token_response(200, backend.session_for(kBob).dump(), cloud::unix_now());
    EXPECT_TRUE(session && cloud::save_cloud_session(*keyring, *session));
    return session ? std::string(session->access_token.view()) : std::string();
  }

  std::optional<cloud::CloudSession> stored_session() {
    auto stored = cloud::load_cloud_session(*keyring);
    EXPECT_TRUE(stored);
    return stored ? std::move(*stored) : std::nullopt;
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

  testing::LiveDatabase live;
  testing::HostedBackend backend;
  std::string alice_id;
  std::shared_ptr<platform::LibsecretSecretStore> keyring =
      std::make_shared<platform::LibsecretSecretStore>(
          "com.kelmaro.app", "com.kelmaro.app.test-" + std::to_string(getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
  testing::CommandHarness commands;
  runtime::AppState& state = commands.state();
};

}  // namespace mirevast::cloud_account
