#pragma once
// The networking commands through the dispatcher, signed out on an encrypted live database, so
// that the account is the device's ("local"); the development mode lets local writes through.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "support/live_commands_test.hpp"

namespace mirevast::networking {

inline Json anna() {
  return {{"platform", "tiktok"},
          {"platformUserId", "anna.k"},
          {"displayName", "Anna"},
          {"sourceContentId", nullptr}};
}

using mirevast::testing::message_of;

inline constexpr std::string_view kDatabaseText = "Datenbankfehler. Bitte versuche es erneut.";

class NetworkingCommandsTest : public mirevast::testing::LiveCommandsTest {
 protected:
  NetworkingCommandsTest() : LiveCommandsTest(runtime::RuntimeMode::development) {}
};

}  // namespace mirevast::networking
