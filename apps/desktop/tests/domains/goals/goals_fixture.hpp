#pragma once
// The goal commands through the dispatcher, signed out on an encrypted live database, in the
// shipped mode: the account is the device's ("local"), and goals are written there all the same.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "support/live_commands_test.hpp"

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

using mirevast::testing::message_of;

inline constexpr std::string_view kUnknownGoal = "Dieses Ziel gibt es hier nicht.";

class GoalCommandsTest : public mirevast::testing::LiveCommandsTest {
 protected:
  GoalCommandsTest() : LiveCommandsTest(runtime::RuntimeMode::production_cloud) {}
};

}  // namespace mirevast::goals
