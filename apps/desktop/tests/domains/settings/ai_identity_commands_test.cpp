// The assistant identity commands over an encrypted database and the loopback hosted backend:
// the local copy signed out, the cloud row signed in, and every cloud problem falling back to
// the local copy without an error.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "domains/settings/ai_identity_cloud.hpp"
#include "support/hosted/identity_table.hpp"
#include "support/hosted_profile.hpp"

namespace mirevast::settings {
namespace {

// Commands run through the dispatcher against a live settings database, a keyring and a hosted
// backend, and their answers are compared as JSON text. A test picks its path by what the keyring
// holds: without a session a call touches only the settings table, with one it also sends a
// request to the identity table. Saves go to the local copy and then as an upsert to the cloud;
// reads take the cloud row if it is usable and copy it back. The last test feeds raw statuses and
// bodies to the answer reader, where nullopt is what makes a read fall back.
constexpr const char* kUser = "inhaberin@example.test";
constexpr std::string_view kTable = "/rest/v1/mirevast_ai_identity";
// Both commands give this same text, so a failed read and a failed write look alike to the front
// end.
constexpr std::string_view kIdentityDatabaseFailure =
    R"({"message":"Datenbankfehler. Bitte versuche es erneut."})";

// Builds the front end's camelCase form, used both as the argument and as the expected answer. The
// voice flag defaults to false because a stored identity never carries it.
Json identity(std::string address, std::string name, std::string gender, std::string voice,
              bool setup, bool voice_required = false) {
  return {{"preferredAddress", address}, {"assistantName", name},
          {"userGender", gender},        {"voiceId", voice},
          {"setupCompleted", setup},     {"voiceSetupRequired", voice_required}};
}

// Adds the identity table and one account to the hosted profile. Rows written straight into the
// backend need user_id, since reads filter on it.
class AiIdentityCommandsTest : public testing::HostedProfileTest {
 protected:
  void SetUp() override {
    HostedProfileTest::SetUp();
    // A skip in the base only leaves the base's SetUp, so this one must stop by itself before it
    // uses a backend that may not be running.
    if (IsSkipped()) {
      return;
    }
    testing::create_identity_table(backend);
    user_id = backend.add_user({.email = kUser, .password = "passwort-inhaberin"});
  }

  std::string call(std::string_view name, Json args = Json::object()) {
    return commands.text(name, std::move(args));
  }
  std::string save(const Json& sent) { return call("save_ai_identity", {{"identity", sent}}); }

  // The identity's keys in the settings table, in key order.
  std::string local_keys() {
    // Joins the rows into one string, with coalesce turning "no rows" into an empty string. One
    // comparison therefore also catches a key that should not be there.
    return live.text(
        "SELECT coalesce(group_concat(key || '=' || value, ' '), '') FROM (SELECT * FROM settings "
        "WHERE key LIKE 'ai_identity_%' ORDER BY key)");
  }

  // Saves while signed out, so the seed cannot be upserted over a cloud row that the test has
  // prepared.
  void seed_local(const Json& sent) {
    backend.clear_requests();
    sign_out_locally([&] { ASSERT_EQ(save(sent), sent.dump()); });
  }

  // Runs `work` with no session in the keyring, then puts the earlier one back.
  template <typename Work>
  void sign_out_locally(Work work) {
    // The outer value says whether the keyring could be read, the inner one whether it held a
    // session. A failed assertion inside the work leaves only the work itself, so the session is
    // still put back afterwards.
    auto session = cloud::load_cloud_session(*keyring);
    ASSERT_TRUE(session);
    ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
    work();
    if (*session) {
      ASSERT_TRUE(cloud::save_cloud_session(*keyring, **session));
    }
  }

  // Reads the table directly rather than through the commands, so it shows what really reached the
  // cloud.
  Json cloud_rows() {
    return backend.query(
        "SELECT user_id, preferred_address, assistant_name, user_gender, voice_id, "
        "setup_completed, voice_setup_required FROM mirevast_ai_identity");
  }

  std::string user_id;
};

TEST_F(AiIdentityCommandsTest, SignedOutBothCommandsWorkOnTheLocalCopyAlone) {
  for (std::string_view name : {"get_ai_identity", "save_ai_identity"}) {
    const commands::CommandSpec* spec = commands.registry().find(name);
    ASSERT_NE(spec, nullptr) << name;
    EXPECT_EQ(spec->kind, commands::Kind::async);
    EXPECT_EQ(spec->owner, commands::Subsystem::settings);
  }
  // With nothing stored, the answer is a complete identity of blanks with the setup open, not null
  // or an error.
  EXPECT_EQ(call("get_ai_identity"), identity("", "", "", "", false).dump());

  const Json sent = identity("Chefin", "Mira", "female", "female_2", true);
  EXPECT_EQ(save(sent), sent.dump());
  // Five keys are stored for six members: voiceSetupRequired has none, and the setup flag is kept
  // as 1 or 0.
  EXPECT_EQ(local_keys(),
            "ai_identity_assistant_name=Mira ai_identity_preferred_address=Chefin "
            "ai_identity_setup_completed=1 ai_identity_user_gender=female "
            "ai_identity_voice_id=female_2");
  EXPECT_EQ(call("get_ai_identity"), sent.dump());
  EXPECT_TRUE(backend.requests().empty());
}

// What the front end sends, what comes back and stays: the texts cleaned, the choices exact,
// the derived flag never kept.
TEST_F(AiIdentityCommandsTest, SavingCleansTheIdentityBeforeItIsStoredAndAnswered) {
  struct Case {
    Json sent;
    Json stored;
    std::string setup_key;
  };
  // Outer spaces go and inner runs shrink to one, so "  Frau   Berg " becomes "Frau Berg". A tab
  // or zero-width space is dropped without leaving a gap, giving "MaxMoritz" and "ÄÖ". "Male" and
  // "male_9" match no choice exactly and turn blank, and 40 letters are cut to 32.
  const Case cases[] = {
      {identity("  Frau   Berg ", "\tMax  Moritz  ", "female", "male_1", true),
       identity("Frau Berg", "Max Moritz", "female", "male_1", true), "1"},
      {identity("Du", "Max\tMoritz", "Male", "male_9", false),
       identity("Du", "MaxMoritz", "", "", false), "0"},
      {identity("", "", "male", "female_1", true, true), identity("", "", "male", "female_1", true),
       "1"},
      {identity(std::string(40, 'a'), "Ä\u200BÖ", "", "", false),
       identity(std::string(32, 'a'), "ÄÖ", "", "", false), "0"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(save(c.sent), c.stored.dump()) << c.sent.dump();
    EXPECT_EQ(live.text("SELECT value FROM settings WHERE key = 'ai_identity_setup_completed'"),
              c.setup_key);
    // Reading back must give the same text as the save did, so the answer to a save is what was
    // stored and not an echo of the input.
    EXPECT_EQ(call("get_ai_identity"), c.stored.dump());
  }
}

TEST_F(AiIdentityCommandsTest, AMalformedArgumentIsRefusedAndNothingIsStored) {
  Json without_flag = identity("Chef", "Mira", "", "", true);
  // Even the flag that is never stored has to be present in the object form; leaving it out
  // refuses the whole argument.
  without_flag.erase("voiceSetupRequired");
  EXPECT_EQ(save(without_flag), "„identity“ hat nicht die erwartete Form.");
  Json string_flag = identity("Chef", "Mira", "", "", true);
  // The text "true" is not converted to a boolean.
  string_flag["setupCompleted"] = "true";
  EXPECT_EQ(save(string_flag), "„identity“ hat nicht die erwartete Form.");
  EXPECT_EQ(local_keys(), "");
  // The six values in order are the other accepted shape.
  EXPECT_EQ(save(Json::array({"Chef", "Mira", "", "male_2", false, false})),
            identity("Chef", "Mira", "", "male_2", false).dump());
}

TEST_F(AiIdentityCommandsTest, ADatabaseFailureIsTheOnlyErrorEitherCommandReports) {
  // Without the table both the read and the write fail. No session is stored, so the backend must
  // stay untouched as well.
  live.exec("DROP TABLE settings");
  EXPECT_EQ(call("get_ai_identity"), kIdentityDatabaseFailure);
  EXPECT_EQ(save(identity("", "", "", "", false)), kIdentityDatabaseFailure);
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(AiIdentityCommandsTest, ASignedInSaveUpsertsTheStoredIdentityAsTheUsersOneRow) {
  const auto session = store_session_of(kUser);
  // Extra slashes at the end of the address make one before "rest/v1".
  point_settings_at(backend.url() + "//", backend.publishable_key());
  EXPECT_EQ(save(identity(" Chef ", "Mira", "female", "female_1", false, true)),
            identity("Chef", "Mira", "female", "female_1", false).dump());
  const auto requests = backend.requests();
  // A save is a single upsert, with no read of the row before it.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, kTable);
  EXPECT_EQ(requests[0].header("apikey"), backend.publishable_key());
  EXPECT_EQ(requests[0].header("Authorization"),
            "Bearer " + std::string(session.access_token.view()));
  EXPECT_EQ(requests[0].header("Prefer"), "resolution=merge-duplicates,return=minimal");
  EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
  // The row carries the cleaned values under the table's snake_case names: " Chef " arrives as
  // "Chef", and the voice flag arrives as false although true was sent.
  EXPECT_EQ(requests[0].body, Json::array({{{"user_id", user_id},
                                            {"preferred_address", "Chef"},
                                            {"assistant_name", "Mira"},
                                            {"user_gender", "female"},
                                            {"voice_id", "female_1"},
                                            {"setup_completed", false},
                                            {"voice_setup_required", false}}})
                                  .dump());

  // A later save replaces the row.
  save(identity("Chef", "Nova", "", "male_2", true));
  EXPECT_EQ(
      cloud_rows(),
      Json::parse(R"([{"user_id":")" + user_id +
                  R"(","preferred_address":"Chef","assistant_name":"Nova","user_gender":"",)"
                  R"("voice_id":"male_2","setup_completed":true,"voice_setup_required":false}])"));
}

TEST_F(AiIdentityCommandsTest, ASignedInReadPrefersTheCloudRowAndCopiesItLocally) {
  const auto session = store_session_of(kUser);
  // The name has 40 letters, more than a save would keep, so the answer and the local copy can be
  // told apart below.
  backend.execute("INSERT INTO mirevast_ai_identity VALUES ('" + user_id + "', 'Chef', '" +
                  std::string(40, 'n') + "', 'male', 'male_2', 1, 0)");
  // These local values differ from the row in every text, so an answer from the wrong source would
  // show.
  seed_local(identity("Du", "Alt", "", "", false));
  backend.clear_requests();

  // The answer is the row as it came; the local copy holds what storing it leaves.
  EXPECT_EQ(call("get_ai_identity"),
            identity("Chef", std::string(40, 'n'), "male", "male_2", true).dump());
  // Of the 40 letters in the row, 32 remain here, because the copy passes through the same
  // cleaning as a save.
  EXPECT_EQ(local_keys(), "ai_identity_assistant_name=" + std::string(32, 'n') +
                              " ai_identity_preferred_address=Chef ai_identity_setup_completed=1 "
                              "ai_identity_user_gender=male ai_identity_voice_id=male_2");
  const auto requests = backend.requests();
  // Copying the row into the settings table sends nothing back to the cloud; the read stays one
  // GET.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].target,
            std::string(kTable) + "?user_id=eq." + user_id +
                "&select=preferred_address,assistant_name,user_gender,voice_id,setup_completed,"
                "voice_setup_required");
  EXPECT_EQ(requests[0].header("Authorization"),
            "Bearer " + std::string(session.access_token.view()));
}

TEST_F(AiIdentityCommandsTest, AFlaggedRowAsksForANewVoiceAndLeavesTheSetupOpen) {
  store_session_of(kUser);
  // The row's own flag is 0, but "robot_7" is not a known voice. That alone blanks the voice,
  // raises the flag and turns setup_completed from 1 to false. The null name reads as blank.
  backend.execute(
      "INSERT INTO mirevast_ai_identity (user_id, assistant_name, voice_id, "
      "setup_completed, voice_setup_required) VALUES ('" +
      user_id + "', NULL, 'robot_7', 1, 0)");
  EXPECT_EQ(call("get_ai_identity"), identity("", "", "", "", false, true).dump());
  // Blank values are written as empty strings rather than removed, so all five keys exist after
  // the copy.
  EXPECT_EQ(local_keys(),
            "ai_identity_assistant_name= ai_identity_preferred_address= "
            "ai_identity_setup_completed=0 ai_identity_user_gender= ai_identity_voice_id=");
  // Signed out, the flag is not kept: the local copy only lacks a voice.
  sign_out_locally(
      [&] { EXPECT_EQ(call("get_ai_identity"), identity("", "", "", "", false).dump()); });
}

// Every problem on the cloud side answers the local copy and writes nothing.
TEST_F(AiIdentityCommandsTest, EveryCloudProblemOnReadFallsBackToTheLocalCopy) {
  store_session_of(kUser);
  const Json local = identity("Chef", "Mira", "female", "female_1", true);
  seed_local(local);
  // Taken before the first failing read and compared once after the last, so a write by any read
  // in between would be noticed.
  const std::string keys = local_keys();

  EXPECT_EQ(call("get_ai_identity"), local.dump()) << "no row";
  // The row's values differ from the local ones. The null in setup_completed makes the whole row
  // unusable, not just that member.
  backend.execute("INSERT INTO mirevast_ai_identity VALUES ('" + user_id +
                  "', 'Boss', 'Nova', 'male', 'male_1', NULL, 0)");
  EXPECT_EQ(call("get_ai_identity"), local.dump()) << "a null flag";
  // From here on the row itself is readable, so each fallback below comes from the fault or the
  // address and not from the data.
  backend.execute("UPDATE mirevast_ai_identity SET setup_completed = 1");

  for (int status : {401, 403, 500, 201}) {
    // Each fault serves one request, so it is used up by its own read and does not leak into the
    // next case.
    backend.add_fault({.method = "GET",
                       .path_prefix = std::string(kTable),
                       .status = status,
                       .body = "[]",
                       .times = 1});
    EXPECT_EQ(call("get_ai_identity"), local.dump()) << status;
  }
  backend.add_fault({.path_prefix = std::string(kTable),
                     .action = testing::FaultAction::malformed_json,
                     .times = 1});
  EXPECT_EQ(call("get_ai_identity"), local.dump()) << "unreadable body";

  point_settings_at("http://127.0.0.1:1", backend.publishable_key());
  EXPECT_EQ(call("get_ai_identity"), local.dump()) << "unreachable";
  point_settings_at(" ", backend.publishable_key());
  EXPECT_EQ(call("get_ai_identity"), local.dump()) << "blank address";
  EXPECT_EQ(local_keys(), keys);

  // With the backend back, the row wins.
  point_settings_at(backend.url(), backend.publishable_key());
  EXPECT_EQ(call("get_ai_identity"), identity("Boss", "Nova", "male", "male_1", true).dump());
}

TEST_F(AiIdentityCommandsTest, ARefusedOrFailedUpsertLeavesTheSaveStanding) {
  // The local write decides the answer: the save reports the stored identity even when the cloud
  // half fails.
  store_session_of(kUser);
  const Json sent = identity("Chef", "Mira", "", "male_1", true);
  for (int status : {500, 401}) {
    backend.add_fault(
        {.method = "POST", .path_prefix = std::string(kTable), .status = status, .times = 1});
    EXPECT_EQ(save(sent), sent.dump()) << status;
  }
  point_settings_at("http://127.0.0.1:1", backend.publishable_key());
  EXPECT_EQ(save(sent), sent.dump()) << "unreachable";
  EXPECT_EQ(live.text("SELECT value FROM settings WHERE key = 'ai_identity_voice_id'"), "male_1");
  // The faults and the unreachable address kept every upsert out, and no later attempt has caught
  // up on them.
  EXPECT_EQ(cloud_rows(), Json::array());
}

TEST_F(AiIdentityCommandsTest, ASessionThatCannotBeRenewedMeansTheLocalCopyAlone) {
  // The lifetime has to be set before the session is stored, so that the stored access token is
  // already expired and the commands must try to renew it.
  backend.set_access_token_lifetime(std::chrono::seconds(0));
  store_session_of(kUser);
  // Without a limit on its uses, this fault fails the renewal for the save and for the read after
  // it.
  backend.add_fault({.method = "POST", .path_prefix = "/auth/v1/token", .status = 500});
  const Json sent = identity("Chef", "Mira", "", "male_1", true);
  EXPECT_EQ(save(sent), sent.dump());
  EXPECT_EQ(call("get_ai_identity"), sent.dump());
  // Renewal attempts may appear in this list, so the check is on the path and not on an empty
  // list.
  for (const auto& request : backend.requests()) {
    EXPECT_NE(request.path(), kTable) << request.method;
  }
}

// The members a row may leave out or give as null, and what makes a whole answer unreadable.
TEST(IdentityAnswer, ReadsTheFirstRowOfA200ArrayOnly) {
  struct Case {
    int status;
    std::string body;
    std::optional<AiIdentity> expected;
  };
  // The expected members run address, name, gender, voice, setup, flag. Later rows and unknown
  // members are ignored, and a null text reads as blank, but a null flag or a wrong type rejects
  // the answer. A blank voice raises no flag, while " male_1" does, since the leading space stops
  // an exact match. A raised flag also forces setup to false. Status 206 is refused despite a good
  // body.
  const Case cases[] = {
      {200, R"([{"assistant_name":"Mira","voice_id":"female_2","setup_completed":true,"x":1},
                {"assistant_name":"Zweite"}])",
       AiIdentity{"", "Mira", "", "female_2", true, false}},
      {200, R"([{"preferred_address":null,"user_gender":"Female","voice_id":""}])", AiIdentity{}},
      {200, R"([{"voice_id":"female_1","voice_setup_required":true,"setup_completed":true}])",
       AiIdentity{"", "", "", "female_1", false, true}},
      {200, R"([{"voice_id":" male_1"}])", AiIdentity{"", "", "", "", false, true}},
      {200, R"([])", std::nullopt},
      {200, R"({"assistant_name":"Mira"})", std::nullopt},
      {200, R"([{"voice_setup_required":null}])", std::nullopt},
      {200, R"([{"setup_completed":"true"}])", std::nullopt},
      {200, R"([{"assistant_name":7}])", std::nullopt},
      {200, R"([{"assistant_name":"Mira"}] x)", std::nullopt},
      {206, R"([{"assistant_name":"Mira"}])", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_identity_answer(c.status, c.body), c.expected) << c.body;
  }
}

}  // namespace
}  // namespace mirevast::settings
