// The cloud session's commands against the loopback backend and the real keyring: sign-in and
// sign-up pass the account-state check like every sign-in, sign-out works without a connection,
// and the status and the token read the stored session.

#include <gtest/gtest.h>

#include "domains/cloud_account/signed_out_fixture.hpp"

namespace mirevast::cloud_account {
namespace {

// Runs the cloud session's commands and compares each answer with an expected status built by the
// helpers. Sign-in and sign-up write the keyring entry, sign-out removes it, and the status and
// token commands answer from it, so a test usually changes the session with one command and reads
// it back with another. The backend's recorded requests show which sessions were ended at the
// service and in what order.
class CloudSessionTest : public SignedOutTest {
 protected:
  Json credentials(std::string_view email, std::string_view password) {
    return {{"email", email}, {"password", password}};
  }
  // Builds the whole expected object, so a missing or extra member fails the comparison. Without
  // an address the email is an explicit null, not left out.
  Json status(bool authenticated, std::optional<std::string> email) {
    Json expected = Json::object();
    expected["authenticated"] = authenticated;
    expected["email"] = email ? Json(*email) : Json(nullptr);
    expected["cloudEnabled"] = true;
    return expected;
  }
  // The first two values describe the stored session and only the last one the sign-up, so "signed
  // in" and "waiting for confirmation" can both be true.
  Json sign_up_status(bool authenticated, std::optional<std::string> email, bool pending) {
    Json expected = status(authenticated, std::move(email));
    expected["needsEmailConfirmation"] = pending;
    return expected;
  }
};

TEST_F(CloudSessionTest, SignInReplacesTheEarlierSessionWithoutEndingIt) {
  store_bobs_session();
  EXPECT_EQ(commands.call("cloud_login", credentials("Alice@Example.test", kAlicePassword)),
            status(true, kAlice))
      << "the address as the service reports it";
  EXPECT_EQ(commands.call("get_cloud_session_status"), status(true, kAlice));
  EXPECT_EQ(commands.call("voice_backend_token"),
            Json(std::string(stored_session()->access_token.view())));
  EXPECT_TRUE(requests_to("/auth/v1/logout").empty());
}

TEST_F(CloudSessionTest, SignInFailuresCarryNoCodeAndKeepTheEarlierSession) {
  const std::string bobs = store_bobs_session();
  // The same refusal from mirevast_login carries the code invalid_credentials; here the message
  // stands alone, and comparing the text shows that no other member is sent.
  EXPECT_EQ(commands.text("cloud_login", credentials(kAlice, "falsch")),
            R"({"message":"E-Mail oder Passwort ist falsch."})");
  EXPECT_EQ(stored_session()->access_token.view(), bobs);
}

TEST_F(CloudSessionTest, SignInAndSignUpPassTheAccountStateCheck) {
  // The prepared rows serve both commands below, so even the freshly registered account reads as
  // suspended.
  answer_states(R"([{"status":"suspended"}])");
  EXPECT_EQ(commands.call("cloud_login", credentials(kAlice, kAlicePassword))["code"],
            "account_suspended");
  EXPECT_EQ(commands.call("cloud_signup", credentials("neu@example.test", "passwort-neu"))["code"],
            "account_suspended");
  EXPECT_FALSE(stored_session());
  // One sign-out for the sign-in and one for the sign-up: both had already opened a session at the
  // service when the state was read, and neither may stay open there.
  EXPECT_EQ(requests_to("/auth/v1/logout").size(), 2u);
}

TEST_F(CloudSessionTest, SignUpSignsInWithTheAnswersSession) {
  EXPECT_EQ(commands.call("cloud_signup", credentials("neu@example.test", "passwort-neu")),
            sign_up_status(true, "neu@example.test", false));
  EXPECT_TRUE(requests_to("/auth/v1/token").empty()) << "one request: the sign-up";
  EXPECT_EQ(commands.call("get_cloud_session_status"), status(true, "neu@example.test"));
}

TEST_F(CloudSessionTest, SignUpWaitingForConfirmationIsNoFailure) {
  store_bobs_session();
  backend.set_email_confirmation(true);
  // The new address appears nowhere in the answer: the session it reports is Bob's, and only the
  // pending flag speaks of the sign-up.
  EXPECT_EQ(commands.call("cloud_signup", credentials("neu@example.test", "passwort-neu")),
            sign_up_status(true, kBob, true))
      << "the earlier session stays signed in";
  EXPECT_EQ(stored_session()->email, kBob);
}

TEST_F(CloudSessionTest, SignUpRefusalsAreReadAsTheServiceMeantThem) {
  EXPECT_EQ(commands.call("cloud_signup", credentials("neu@example.test", "kurz"))["code"],
            "weak_password");
  // An address without an at sign is refused with the general text and no code, while the short
  // password above has a code of its own.
  EXPECT_EQ(commands.text("cloud_signup", credentials("kein-at-zeichen", "passwort-neu")),
            R"({"message":"Registrierung fehlgeschlagen."})");
  EXPECT_FALSE(stored_session());
}

TEST_F(CloudSessionTest, SignOutEndsBothSessionsAtTheService) {
  // The token is kept here because the stored session is gone by the time the headers are
  // compared.
  const std::string bobs = store_bobs_session();
  EXPECT_EQ(commands.call("cloud_logout"), nullptr);
  const auto revokes = requests_to("/functions/v1/shopify-customer-session-revoke");
  const auto logouts = requests_to("/auth/v1/logout");
  ASSERT_EQ(revokes.size(), 1u);
  ASSERT_EQ(logouts.size(), 1u);
  EXPECT_EQ(revokes[0].header("Authorization"), "Bearer " + bobs);
  EXPECT_EQ(logouts[0].header("Authorization"), "Bearer " + bobs);
  // Both requests carry the same token, so the revoke has to go out before the sign-out ends the
  // session behind it.
  EXPECT_EQ(backend.requests().front().path(), revokes[0].path()) << "the revoke first";
  EXPECT_FALSE(stored_session());
  EXPECT_EQ(commands.call("get_cloud_session_status"), status(false, std::nullopt));
  // Being signed out is no failure for these readers: the token is null, not an error object.
  EXPECT_EQ(commands.call("voice_backend_token"), nullptr);
}

TEST_F(CloudSessionTest, SignOutWorksWithTheBackendDown) {
  store_bobs_session();
  // The session is stored while the backend can still be reached; only the sign-out meets the dead
  // address.
  point_settings_at(kDownUrl, backend.publishable_key());
  EXPECT_EQ(commands.call("cloud_logout"), nullptr);
  EXPECT_FALSE(keyring->get(cloud::kCloudSessionEntry).value());
}

TEST_F(CloudSessionTest, SignOutWithoutASessionSendsNothing) {
  EXPECT_EQ(commands.call("cloud_logout"), nullptr);
  // Without a stored token there is nothing to revoke or end, so neither request is made.
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(CloudSessionTest, ADueSessionThatCannotBeRefreshedStaysAndFails) {
  // The order matters: the zero lifetime must be set before Bob's session is issued, so that it is
  // due at once, and the address goes down only afterwards, so that the refresh is what fails.
  backend.set_access_token_lifetime(std::chrono::seconds(0));
  store_bobs_session();
  point_settings_at(kDownUrl, backend.publishable_key());
  for (const char* command : {"get_cloud_session_status", "voice_backend_token"}) {
    const Json answer = commands.call(command);
    EXPECT_EQ(answer["message"],
              "Sitzung konnte nicht erneuert werden, Cloud nicht erreichbar. Bitte versuche es "
              "später erneut.")
        << command;
    EXPECT_FALSE(answer.contains("code"));
  }
  // Failing to refresh is not a sign-out: the session is kept, so a later call can try again.
  EXPECT_EQ(stored_session()->email, kBob);
}

}  // namespace
}  // namespace mirevast::cloud_account
