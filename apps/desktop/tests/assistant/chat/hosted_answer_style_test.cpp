// The answer style of a signed-in turn, against the loopback hosted backend: the user's own
// hosted profile and not the one on this device, none without a hosted row, the device's
// profile again with the cloud switched off, and a backend that fails or is gone costing the
// turn its style message and nothing else, with a log line that names the failure and never the
// token.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assistant/chat/context/turn_context.hpp"
#include "domains/memory/hosted_memory_fixture.hpp"
#include "logging/log_file_sink.hpp"
#include "logging/logging.hpp"
#include "support/local_http_server.hpp"
#include "support/temp_profile.hpp"

namespace mirevast::chat {
namespace {

constexpr std::string_view kHostedStyle = "Antworte ausführlich. Sprich locker und informell.";
constexpr std::string_view kDeviceStyle =
    "Antworte kurz und knapp. Sprich formell und professionell.";
constexpr std::string_view kProfiles = "/rest/v1/communication_profiles";

class HostedAnswerStyleTest : public memory::HostedMemoryTest {
 protected:
  void SetUp() override {
    HostedMemoryTest::SetUp();
    if (IsSkipped()) {
      return;
    }
    session = sign_in(account::kOlga);
    // Profiles on this device under both scopes the account could read as: a signed-in turn
    // takes neither.
    live.exec(
        "INSERT INTO communication_profile (account_scope, response_length, formality) VALUES "
        "('local', 'short', 'formal'), ('cloud:o1', 'short', 'formal')");
    MessageRecord& message = history.emplace_back();
    message.role = "user";
    message.content = "Hallo!";
  }

  TurnContext build(const cloud::CloudSettings& settings) {
    return build_turn_context(state, {.message = "Hallo!",
                                      .history = history,
                                      .account = {settings, &session},
                                      .module = "chat"});
  }

  void store_hosted_profile() {
    backend.query(
        "INSERT INTO communication_profiles (user_id, organization_id, response_length, "
        "formality, confidence, source) VALUES (?, 'o1', 'long', 'casual', 1, 'explicit')",
        {olga_id});
  }

  // The same account at an address where nothing listens.
  cloud::CloudSettings backend_gone() const {
    cloud::CloudSettings gone = cloud_on;
    gone.supabase_url = "http://127.0.0.1:" + std::to_string(testing::unused_local_port());
    return gone;
  }

  std::vector<std::string> profile_reads() {
    std::vector<std::string> targets;
    for (const auto& request : backend.requests()) {
      if (request.target.starts_with(kProfiles)) {
        targets.push_back(request.target);
      }
    }
    return targets;
  }

  static std::vector<std::string> contents(const TurnContext& context) {
    std::vector<std::string> out;
    for (const ai::ChatMessage& message : context.messages) {
      out.push_back(message.content);
    }
    return out;
  }

  static bool has_style(const TurnContext& context) {
    for (const std::string& content : contents(context)) {
      if (content.starts_with("Antworte ")) {
        return true;
      }
    }
    return false;
  }

  // The turn in the real log, which a process may install once: for a death test's child.
  std::string logged_turn(const cloud::CloudSettings& settings) {
    const testing::TempProfile profile;
    std::filesystem::create_directories(profile.log_dir());
    {
      auto guard = logging::init_logging(profile.log_dir());
      build(settings);
    }
    std::ifstream in(profile.log_dir() / logging::log_file_name(std::chrono::system_clock::now()));
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "%s", log.c_str());
    return log;
  }

  bool logged_without_token(const cloud::CloudSettings& settings, const std::string& line) {
    const std::string log = logged_turn(settings);
    return log.find(line) != std::string::npos &&
           log.find(session.access_token.view()) == std::string::npos;
  }

  const cloud::CloudSettings cloud_on{true, backend.url(), backend.publishable_key(),
                                      backend.functions_url()};
  std::vector<MessageRecord> history;
  cloud::CloudSession session;
};

TEST_F(HostedAnswerStyleTest, TheSignedInUsersHostedRowSetsTheStyleNotTheDevicesProfile) {
  const TurnContext without_row = build(cloud_on);
  EXPECT_FALSE(has_style(without_row)) << contents(without_row).front();
  EXPECT_EQ(profile_reads(),
            std::vector<std::string>{std::string(kProfiles) + "?select=*&user_id=eq." + olga_id});

  store_hosted_profile();
  const TurnContext styled = build(cloud_on);
  ASSERT_EQ(styled.messages.size(), without_row.messages.size() + 1);
  EXPECT_EQ(styled.messages[styled.messages.size() - 2].content, kHostedStyle);
  EXPECT_EQ(styled.messages.back().content, "Hallo!");

  // With the cloud off the settings page edits the device's profile, and the turn reads that.
  backend.clear_requests();
  cloud::CloudSettings cloud_off = cloud_on;
  cloud_off.enabled = false;
  const TurnContext on_device = build(cloud_off);
  EXPECT_EQ(on_device.messages[on_device.messages.size() - 2].content, kDeviceStyle);
  EXPECT_TRUE(profile_reads().empty());
}

TEST_F(HostedAnswerStyleTest, AFailedFetchCostsTheTurnItsStyleAndNothingElse) {
  const std::string other_row =
      R"([{"user_id":"someone-else","response_length":"long","confidence":1,"source":"x"}])";
  const struct {
    const char* name;
    testing::HostedFault fault;
  } cases[] = {
      {"refused", {.status = 503, .body = R"({"message":"gewartet"})"}},
      {"cut off", {.action = testing::FaultAction::cut_body, .status = 200}},
      {"another user's row", {.status = 200, .body = other_row}},
  };
  // What the turn holds when the backend has no row; a failed fetch must leave exactly that.
  const std::vector<std::string> unstyled = contents(build(cloud_on));
  store_hosted_profile();
  for (const auto& [name, fault] : cases) {
    SCOPED_TRACE(name);
    testing::HostedFault on_profiles = fault;
    on_profiles.method = "GET";
    on_profiles.path_prefix = kProfiles;
    on_profiles.times = 1;
    backend.add_fault(on_profiles);
    EXPECT_EQ(contents(build(cloud_on)), unstyled);
  }

  // A backend that is gone: the turn still comes together, without a style.
  const TurnContext offline = build(backend_gone());
  EXPECT_FALSE(has_style(offline));
  EXPECT_EQ(contents(offline).back(), "Hallo!");
}

using HostedAnswerStyleDeathTest = HostedAnswerStyleTest;

TEST_F(HostedAnswerStyleDeathTest, AFailedFetchIsLoggedWithItsCauseAndWithoutTheToken) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  backend.add_fault({.method = "GET",
                     .path_prefix = std::string(kProfiles),
                     .status = 503,
                     .body = R"({"message":"gewartet"})"});
  EXPECT_EXIT(std::exit(logged_without_token(
                            cloud_on,
                            "cloud communication profile fetch failed, continuing without it: "
                            "unexpected response: {\"message\":\"gewartet\"}")
                            ? 0
                            : 1),
              ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(std::exit(logged_without_token(
                            backend_gone(),
                            "cloud communication profile fetch failed, continuing without it: "
                            "unreachable: ")
                            ? 0
                            : 1),
              ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace mirevast::chat
