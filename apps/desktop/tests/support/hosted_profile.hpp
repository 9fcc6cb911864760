#pragma once
// A program profile against the loopback hosted backend: an encrypted live database whose cloud
// settings point at the backend, and the real keyring under a service name of the test's own,
// wired into the command harness's state. A fixture adds the users and organisations it needs.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "cloud/auth_client.hpp"
#include "cloud/hosted_settings.hpp"
#include "cloud/session_store.hpp"
#include "db/pool.hpp"
#include "platform/linux/libsecret_secret_store.hpp"
#include "support/command_harness.hpp"
#include "support/hosted/hosted_backend.hpp"
#include "support/live_database.hpp"

namespace mirevast::testing {

class HostedProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
      GTEST_SKIP() << "no D-Bus session bus (DBUS_SESSION_BUS_ADDRESS unset); run the tests "
                      "through scripts/with-keyring";
    }
    point_settings_at(backend.url(), backend.publishable_key());
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = keyring;
    state.data_dir = live.data_dir();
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

  // A fresh session of the user in the keyring, as a password sign-in stores it.
  cloud::CloudSession store_session_of(const std::string& email) {
    auto session =
        cloud::parse_token_response(200, backend.session_for(email).dump(), cloud::unix_now());
    EXPECT_TRUE(session && cloud::save_cloud_session(*keyring, *session));
    return session ? std::move(*session) : cloud::CloudSession{};
  }

  std::optional<cloud::CloudSession> stored_session() {
    auto stored = cloud::load_cloud_session(*keyring);
    EXPECT_TRUE(stored);
    return stored ? std::move(*stored) : std::nullopt;
  }

  LiveDatabase live;
  HostedBackend backend;
  std::shared_ptr<platform::LibsecretSecretStore> keyring =
      std::make_shared<platform::LibsecretSecretStore>(
          "com.kelmaro.app", "com.kelmaro.app.test-" + std::to_string(getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
  CommandHarness commands;
  runtime::AppState& state = commands.state();
};

}  // namespace mirevast::testing
