#pragma once
// The administration commands against the loopback backend's administration function, through
// the dispatcher, over a live database and the real keyring. The backend knows one operator,
// whose session the fixture stores unless a test signs out.

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/hosted/admin_functions.hpp"
#include "support/hosted_profile.hpp"

namespace mirevast::admin {

inline constexpr const char* kOperator = "operator@example.test";
// A failed action's text ends with its correlation reference.
inline const std::regex kReference(R"( \(MV-([0-9a-f]{16})\)$)");

inline std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class AdminCommandsTest : public testing::HostedProfileTest {
 protected:
  void SetUp() override {
    HostedProfileTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    backend.add_user({.email = kOperator, .password = "passwort-operator"});
    store_session_of(kOperator);
  }

  void sign_out() { ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry)); }

  // A failure as the front end receives it: a message and no code.
  static Json failure_of(std::string message) { return Json{{"message", std::move(message)}}; }

  // The 16 digits of the reference at the end of a failure's message; empty without one.
  static std::string reference_of(const Json& failure) {
    std::smatch found;
    const std::string message = failure.value("message", "");
    return std::regex_search(message, found, kReference) ? found[1].str() : std::string();
  }

  testing::AdminFunctions admin{backend};
};

}  // namespace mirevast::admin
