// Saving the communication profile: in the cloud account while the cloud is on (voice settings
// left as they are, a save the backend does not show back reported), on this device otherwise.

#include <gtest/gtest.h>

#include <string>

#include "domains/memory/hosted_memory_fixture.hpp"
#include "domains/memory/profile_commands.hpp"

namespace mirevast::memory {
namespace {

using ProfileCommandsTest = HostedMemoryTest;

TEST_F(ProfileCommandsTest, TheCloudSaveLeavesTheVoiceAloneAndReportsAnUnconfirmedSave) {
  EXPECT_EQ(commands.call("save_communication_profile", {{"tone", "ruhig"}}),
            Json({{"message", "Bitte melde dich an, um Mirevast zu nutzen."}}));
  EXPECT_TRUE(backend.requests().empty());

  sign_in(account::kOlga);
  backend.query(
      "INSERT INTO communication_profiles (user_id, organization_id, tone, voice_speed, "
      "voice_style, confidence, source) VALUES (?, 'o1', 'laut', 1.25, 'warm', 0.5, 'learned')",
      {olga_id});
  const Json saved =
      commands.call("save_communication_profile", {{"tone", "ruhig"}, {"formality", "formal"}});
  EXPECT_EQ(saved["tone"], "ruhig");
  EXPECT_EQ(saved["formality"], "formal");
  EXPECT_EQ(saved["voiceSpeed"], 1.25);
  EXPECT_EQ(saved["voiceStyle"], "warm");
  EXPECT_EQ(saved["source"], "explicit");
  const auto sent = backend.requests().back();
  EXPECT_EQ(sent.target, "/rest/v1/communication_profiles?on_conflict=user_id");
  EXPECT_EQ(sent.body.find("voice"), std::string::npos) << sent.body;

  backend.add_fault({.method = "POST",
                     .path_prefix = "/rest/v1/communication_profiles",
                     .status = 201,
                     .body = "[]",
                     .times = 1});
  EXPECT_EQ(commands.call("save_communication_profile", {{"tone", "klar"}}),
            Json({{"message", "Unerwartete Antwort vom Cloud-Dienst."}}));
}

TEST_F(ProfileCommandsTest, WithTheCloudOffTheProfileIsSavedOnThisDevice) {
  const cloud::CloudSettings off{false, backend.url(), backend.publishable_key(),
                                 backend.url() + "/functions/v1"};
  const auto saved = save_communication_profile(state, off, {.tone = "ruhig"});
  ASSERT_TRUE(saved) << saved.error().value.dump();
  EXPECT_EQ((*saved)["tone"], "ruhig");
  EXPECT_EQ((*saved)["voiceSpeed"], nullptr);
  EXPECT_EQ(live.text("SELECT account_scope || ' ' || tone || ' ' || source FROM "
                      "communication_profile"),
            "local ruhig explicit");
  EXPECT_TRUE(backend.requests().empty());
}

}  // namespace
}  // namespace mirevast::memory
