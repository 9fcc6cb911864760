// The communication profile: saved in the cloud account while the cloud is on (voice settings
// left as they are, a save the backend does not show back reported), on this device otherwise;
// read back from the signed-in user's own hosted row only, or from this device.

#include <gtest/gtest.h>

#include <string>

#include "cloud/hosted_settings.hpp"
#include "domains/memory/hosted_memory_fixture.hpp"
#include "domains/memory/profile_commands.hpp"

namespace mirevast::memory {
namespace {

using ProfileCommandsTest = HostedMemoryTest;

// Runs the profile commands against the loopback backend, or with cloud settings switched off, and
// checks the answers together with the requests sent. With the cloud on, a save is an upsert keyed
// by user_id, and both save and read accept an answer only if it shows the expected row. With the
// cloud off, the same functions use the local communication_profile table and send nothing. The
// hosted commands need a signed-in user and otherwise answer with a request to sign in.
TEST_F(ProfileCommandsTest, TheCloudSaveLeavesTheVoiceAloneAndReportsAnUnconfirmedSave) {
  EXPECT_EQ(commands.call("save_communication_profile", {{"tone", "ruhig"}}),
            Json({{"message", "Bitte melde dich an, um Mirevast zu nutzen."}}));
  // The refusal comes before any request is made.
  EXPECT_TRUE(backend.requests().empty());

  sign_in(account::kOlga);
  // An existing row with voice values, so the save has to update it and any loss of those values
  // would show.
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
  // Saving by hand replaces the stored source "learned".
  EXPECT_EQ(saved["source"], "explicit");
  const auto sent = backend.requests().back();
  // on_conflict=user_id makes this POST update the user's row instead of adding a second one.
  EXPECT_EQ(sent.target, "/rest/v1/communication_profiles?on_conflict=user_id");
  // Voice columns are kept because the body does not name them; sending them as null would
  // overwrite 1.25 and "warm".
  EXPECT_EQ(sent.body.find("voice"), std::string::npos) << sent.body;

  // A success status with an empty list: no row shows that the save took hold, so the command must
  // report it. The fault applies to one request only.
  backend.add_fault({.method = "POST",
                     .path_prefix = "/rest/v1/communication_profiles",
                     .status = 201,
                     .body = "[]",
                     .times = 1});
  EXPECT_EQ(commands.call("save_communication_profile", {{"tone", "klar"}}),
            Json({{"message", "Unerwartete Antwort vom Cloud-Dienst."}}));
}

TEST_F(ProfileCommandsTest, WithTheCloudOffTheProfileIsSavedOnThisDevice) {
  // Address and key still point at the running backend, so the switch alone has to keep requests
  // away.
  const cloud::CloudSettings off{false, backend.url(), backend.publishable_key(),
                                 backend.url() + "/functions/v1"};
  const auto saved = save_communication_profile(state, off, {.tone = "ruhig"});
  ASSERT_TRUE(saved) << saved.error().value.dump();
  EXPECT_EQ((*saved)["tone"], "ruhig");
  // A value that was never set appears as null, not as a missing key.
  EXPECT_EQ((*saved)["voiceSpeed"], nullptr);
  EXPECT_EQ(live.text("SELECT account_scope || ' ' || tone || ' ' || source FROM "
                      "communication_profile"),
            "local ruhig explicit");
  EXPECT_TRUE(backend.requests().empty());
}

}  // namespace
}  // namespace mirevast::memory

namespace mirevast::memory {
namespace {

// Checks for an object before looking up the message, and compares only the beginning, so details
// after the sentence do not matter.
bool unexpected_answer(const Json& failure) {
  return failure.is_object() &&
         failure.value("message", "").starts_with("Unerwartete Antwort vom Cloud-Dienst");
}

TEST_F(ProfileCommandsTest, TheProfileReadIsTheSignedInUsersOwnRowOrTheEmptyOne) {
  EXPECT_EQ(commands.call("get_communication_profile"),
            Json({{"message", "Bitte melde dich an, um Mirevast zu nutzen."}}));
  sign_in(account::kOlga);
  // Drops the requests recorded so far, so that the ones seen below come from the read.
  backend.clear_requests();
  // Without a hosted row the read still succeeds, with every key present. Comparing the dumped
  // text fixes the order of the keys too.
  EXPECT_EQ(commands.call("get_communication_profile").dump(),
            R"({"preferredLanguage":null,"responseLength":null,"formality":null,)"
            R"("directness":null,"technicalDepth":null,"tone":null,"voiceSpeed":null,)"
            R"("voiceStyle":null,"confidence":0.0,"source":"","updatedAt":""})");
  EXPECT_EQ(backend.requests().back().target,
            "/rest/v1/communication_profiles?select=*&user_id=eq." + olga_id);

  // Max shares Olga's organisation: the row rules would show his row too.
  const std::string max = backend.session_for(account::kMax)["user"]["id"].get<std::string>();
  // Max's row goes in first and holds "laut", so taking just any row of the organisation would
  // show.
  backend.query(
      "INSERT INTO communication_profiles (user_id, organization_id, tone, confidence, source) "
      "VALUES (?, 'o1', 'laut', 0.5, 'inferred'), (?, 'o1', 'ruhig', 1, 'explicit')",
      {max, olga_id});
  EXPECT_EQ(commands.call("get_communication_profile")["tone"], "ruhig");

  // Max's row as the answer to Olga's query, as if the filter in the address had been ignored.
  const std::string other_row =
      R"([{"user_id":")" + max + R"(","tone":"laut","confidence":0.5,"source":"inferred"}])";
  // Both bodies arrive with status 200, so only a check of the content can reject them: first a
  // row of another user, then two rows where at most one is expected.
  for (const std::string& body : {other_row, std::string(R"([{"confidence":1,"source":"a"},)"
                                                         R"({"confidence":1,"source":"b"}])")}) {
    backend.add_fault({.method = "GET",
                       .path_prefix = "/rest/v1/communication_profiles",
                       .status = 200,
                       .body = body,
                       .times = 1});
    EXPECT_TRUE(unexpected_answer(commands.call("get_communication_profile"))) << body;
  }
}

TEST_F(ProfileCommandsTest, WithTheCloudOffTheDevicesProfileIsRead) {
  const cloud::CloudSettings off{false, backend.url(), backend.publishable_key(),
                                 backend.url() + "/functions/v1"};
  const auto empty = get_communication_profile(state, off);
  ASSERT_TRUE(empty) << empty.error().value.dump();
  // The empty profile of the device names "explicit" as its source, whereas the empty hosted one
  // has an empty source.
  EXPECT_EQ((*empty)["source"], "explicit");
  EXPECT_EQ((*empty)["confidence"], 0.0);
  EXPECT_EQ((*empty)["updatedAt"], "");
  ASSERT_TRUE(save_communication_profile(state, off, {.tone = "ruhig"}));
  EXPECT_EQ(get_communication_profile(state, off).value()["tone"], "ruhig");
  // Neither the two reads nor the save between them reached the backend.
  EXPECT_TRUE(backend.requests().empty());
}

}  // namespace
}  // namespace mirevast::memory
