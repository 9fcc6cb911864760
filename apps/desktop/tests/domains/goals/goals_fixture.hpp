#pragma once
// The goal commands through the dispatcher, signed out on an encrypted live database, in the
// shipped mode: the account is the device's ("local"), and goals are written there all the same.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "support/command_harness.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"

namespace mirevast::goals {

// A monthly revenue goal of 5,000.00 EUR for March 2025, with the front end's five arguments.
inline Json march_goal() {
  return {{"goalType", "monthly_revenue"},
          {"targetValueCents", 500000},
          {"currency", "EUR"},
          {"periodStart", "2025-03-01"},
          {"periodEnd", "2025-03-31"}};
}

inline Json with(Json args, std::string_view key, Json value) {
  args[std::string(key)] = std::move(value);
  return args;
}

inline Json message_of(std::string_view text) {
  return Json{{"message", text}};
}

inline constexpr std::string_view kUnknownGoal = "Dieses Ziel gibt es hier nicht.";

class GoalCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = std::make_shared<platform::MemorySecretStore>();
    state.runtime_mode = runtime::RuntimeMode::production_cloud;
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

}  // namespace mirevast::goals
