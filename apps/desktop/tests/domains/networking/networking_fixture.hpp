#pragma once
// The networking commands through the dispatcher, signed out on an encrypted live database, so
// that the account is the device's ("local"); the development mode lets local writes through.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "support/command_harness.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"

namespace mirevast::networking {

inline Json anna() {
  return {{"platform", "tiktok"},
          {"platformUserId", "anna.k"},
          {"displayName", "Anna"},
          {"sourceContentId", nullptr}};
}

inline Json message_of(std::string_view text) {
  return Json{{"message", text}};
}

inline constexpr std::string_view kDatabaseText = "Datenbankfehler. Bitte versuche es erneut.";

class NetworkingCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = std::make_shared<platform::MemorySecretStore>();
    state.runtime_mode = runtime::RuntimeMode::development;
  }

  Json call(std::string_view name, Json args = Json::object()) {
    return commands.call(name, std::move(args));
  }

  std::int64_t count(const std::string& sql) { return live.integer(sql); }

  std::int64_t audits(std::string_view action) {
    return count("SELECT count(*) FROM audit_logs WHERE action = '" + std::string(action) + "'");
  }

  testing::LiveDatabase live;
  testing::CommandHarness commands;
  runtime::AppState& state = commands.state();
};

}  // namespace mirevast::networking
