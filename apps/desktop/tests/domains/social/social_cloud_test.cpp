// The cloud copy of a social connection against the loopback backend: the exact upsert body,
// reading the copy back, disconnecting it, and what happens signed out.

#include <gtest/gtest.h>

#include <string>

#include "cloud/session_store.hpp"
#include "support/hosted/social_functions.hpp"
#include "support/hosted_profile.hpp"

namespace mirevast::social {
namespace {

// Seeds the loopback backend with one organization and one member, runs the cloud commands through
// the dispatcher, and compares their answers as well as the requests the backend logged. No
// command takes the organization as an argument, so it has to come from the session that
// store_session_of puts in place beforehand. Without that session the writes are refused and the
// read answers null.
class SocialCloudTest : public mirevast::testing::HostedProfileTest {
 protected:
  void SetUp() override {
    HostedProfileTest::SetUp();
    // A skip raised in the base SetUp ends only that function, so this one must return too before
    // it uses the backend.
    if (IsSkipped()) {
      return;
    }
    mirevast::testing::serve_social_connections(backend);
    backend.add_organization("o1", "Erste GmbH");
    backend.add_membership(backend.add_user({.email = "olga@example.test", .password = "p"}), "o1");
  }

  std::vector<mirevast::testing::LoggedRequest> rpc_calls() {
    std::vector<mirevast::testing::LoggedRequest> calls;
    for (auto& request : backend.requests()) {
      if (request.path().starts_with("/rest/v1/rpc/")) {
        calls.push_back(std::move(request));
      }
    }
    return calls;
  }
};

TEST_F(SocialCloudTest, TheCopyIsWrittenReadAndDisconnected) {
  store_session_of("olga@example.test");
  const Json stored = commands.call(
      "sync_social_connection_to_cloud",
      {{"platform", "instagram"}, {"accountId", "IG1"}, {"followerCount", 0}, {"scope", ""}});
  const auto calls = rpc_calls();
  ASSERT_EQ(calls.size(), 1u);
  // Comparing text also fixes the key order. The name and avatar left out of the call go out as
  // null, while the count 0 and the empty scope keep their values.
  EXPECT_EQ(calls[0].body, R"({"org_id":"o1","p_account_avatar_url":null,"p_account_id":"IG1",)"
                           R"("p_account_name":null,"p_follower_count":0,"p_platform":"instagram",)"
                           R"("p_scope":"","p_status":"connected"})");
  EXPECT_EQ(stored["accountId"], "IG1");
  EXPECT_EQ(stored["followerCount"], 0);
  EXPECT_EQ(stored["status"], "connected");

  EXPECT_EQ(commands.call("get_cloud_social_connection", {{"platform", "instagram"}}), stored);
  EXPECT_EQ(commands.call("get_cloud_social_connection", {{"platform", "tiktok"}}), Json(nullptr));
  EXPECT_EQ(commands.call("disconnect_cloud_social", {{"platform", "instagram"}}), Json(nullptr));
  EXPECT_EQ(rpc_calls().back().body, R"({"org_id":"o1","p_platform":"instagram"})");
  // The copy is already gone, so a second disconnect is an error here; the local
  // disconnect_instagram answers null again.
  EXPECT_EQ(commands.call("disconnect_cloud_social", {{"platform", "instagram"}}),
            (Json{{"message", "Unerwartete Antwort vom Cloud-Dienst."}}));
  EXPECT_EQ(commands.call("get_cloud_social_connection", {{"platform", "instagram"}}),
            Json(nullptr));
}

TEST_F(SocialCloudTest, SignedOutTheWritesAskForASignInAndSendNothing) {
  const Json sign_in{{"message", std::string(cloud::kSignInRequired)}};
  EXPECT_EQ(commands.call("sync_social_connection_to_cloud",
                          {{"platform", "tiktok"}, {"accountId", "OPEN1"}, {"scope", ""}}),
            sign_in);
  EXPECT_EQ(commands.call("disconnect_cloud_social", {{"platform", "tiktok"}}), sign_in);
  EXPECT_EQ(commands.call("get_cloud_social_connection", {{"platform", "tiktok"}}), Json(nullptr));
  EXPECT_TRUE(rpc_calls().empty());
  // 5.0 is refused for its floating-point type although its value is whole. No session exists
  // here, so the arguments are checked before the sign-in, and the error is a bare string instead
  // of a message object.
  EXPECT_EQ(
      commands.call(
          "sync_social_connection_to_cloud",
          {{"platform", "tiktok"}, {"accountId", "OPEN1"}, {"followerCount", 5.0}, {"scope", ""}}),
      Json("„followerCount“ muss eine ganze Zahl sein."));
}

}  // namespace
}  // namespace mirevast::social
