#pragma once
// A signed-in account as the program holds it: an encrypted live database whose cloud settings
// point at the loopback hosted backend, and the session in the real keyring under a service
// name of the test's own. The backend has the organisations o1 and o2; Olga is a member of o1,
// Otto of o2, Nina of none and Max of both.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "cloud/auth_client.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "db/pool.hpp"
#include "platform/linux/libsecret_secret_store.hpp"
#include "support/command_harness.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/live_database.hpp"

namespace mirevast::account {

inline constexpr const char* kOlga = "olga@example.test";
inline constexpr const char* kOtto = "otto@example.test";
inline constexpr const char* kNina = "nina@example.test";
inline constexpr const char* kMax = "max@example.test";

class HostedAccountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
      GTEST_SKIP() << "no D-Bus session bus (DBUS_SESSION_BUS_ADDRESS unset); run the tests "
                      "through scripts/with-keyring";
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
    point_settings_at(backend.url());
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = keyring;
    state.data_dir = live.data_dir();
  }

  void TearDown() override {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr) {
      EXPECT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
    }
  }

  void point_settings_at(const std::string& url) {
    auto connection = live.pool().acquire();
    ASSERT_TRUE(connection);
    ASSERT_TRUE(cloud::store_cloud_settings(
        connection->get(), {true, url, backend.publishable_key(), url + "/functions/v1"}));
  }

  // A fresh session of the user in the keyring, as a password sign-in stores it.
  cloud::CloudSession sign_in(const std::string& email) {
    auto session =
        cloud::parse_token_response(200, backend.session_for(email).dump(), cloud::unix_now());
    EXPECT_TRUE(session);
    EXPECT_TRUE(cloud::save_cloud_session(*keyring, *session));
    return std::move(*session);
  }

  // The same, with an access token that is due for renewal when it arrives.
  cloud::CloudSession sign_in_due(const std::string& email) {
    backend.set_access_token_lifetime(std::chrono::seconds(0));
    cloud::CloudSession session = sign_in(email);
    backend.set_access_token_lifetime(std::chrono::hours(1));
    return session;
  }

  std::optional<cloud::CloudSession> stored_session() {
    auto stored = keyring->get(cloud::kCloudSessionEntry);
    EXPECT_TRUE(stored);
    return stored && *stored ? cloud::read_session_text((**stored).view()) : std::nullopt;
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

  testing::LiveDatabase live;
  testing::HostedBackend backend;
  std::string olga_id;
  std::shared_ptr<platform::LibsecretSecretStore> keyring =
      std::make_shared<platform::LibsecretSecretStore>(
          "com.kelmaro.app", "com.kelmaro.app.test-" + std::to_string(getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
  testing::CommandHarness commands;
  runtime::AppState& state = commands.state();
};

}  // namespace mirevast::account
