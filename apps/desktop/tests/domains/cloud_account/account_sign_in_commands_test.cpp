// The sign-in screen's commands against the loopback backend and the real keyring: a sign-in
// stands only when the account's state was read and does not block it; registration and the
// reset mail answer the service's refusals with their codes.

#include <gtest/gtest.h>

#include "domains/cloud_account/signed_out_fixture.hpp"

namespace mirevast::cloud_account {
namespace {

using testing::FaultAction;

// Sends the sign-in, registration and reset commands through the dispatcher and compares their
// answers, the session left in the keyring and the requests the backend recorded. A sign-in
// fetches a token, reads the account's state with it and only then replaces the stored session, so
// many tests store Bob's session first and check whether it survived. Faults added to the backend
// break one step at a time. Where a test compares dumped text, the order of the members counts
// too.
constexpr std::string_view kWrongPassword =
    R"({"message":"E-Mail oder Passwort ist falsch.","code":"invalid_credentials"})";
constexpr std::string_view kSuspended =
    R"({"message":"Dieses Konto ist gesperrt. Bitte wende dich an den Support.",)"
    R"("code":"account_suspended"})";

class AccountSignInTest : public SignedOutTest {
 protected:
  Json login(std::string_view email, std::string_view password) {
    return commands.call("mirevast_login", {{"email", email}, {"password", password}});
  }
  Json register_account(std::string_view email, std::string_view password) {
    return commands.call("mirevast_register", {{"email", email}, {"password", password}});
  }
  Json reset(std::string_view email) {
    return commands.call("mirevast_request_password_reset", {{"email", email}});
  }
};

TEST_F(AccountSignInTest, SignInStoresTheSessionOfTheTrimmedAddress) {
  // The address is padded with a no-break space as well as a blank and a tab, so trimming only
  // ASCII blanks would leave part of the padding in the request.
  EXPECT_EQ(login(" \u00a0alice@example.test\t", kAlicePassword),
            Json::parse(R"({"email":"alice@example.test","displayName":null})"));
  const auto stored = stored_session();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->user_id, alice_id);
  const auto tokens = requests_to("/auth/v1/token");
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(Json::parse(tokens[0].body)["email"], kAlice);
  const auto states = requests_to(kStatesPath);
  ASSERT_EQ(states.size(), 1u);
  // The state is asked for by the user id of the new sign-in and with its own token, not with
  // anything from an earlier session.
  EXPECT_EQ(states[0].target, std::string(kStatesPath) + "?select=status&user_id=eq." + alice_id);
  EXPECT_EQ(states[0].header("Authorization"),
            "Bearer " + std::string(stored->access_token.view()));
}

// A backend that announces 4 GiB, or sends without end, is cut off at the limit: the sign-in
// fails in a few seconds with the German text, and the earlier session stays.
TEST_F(AccountSignInTest, AnAnswerWithoutEndIsRefusedAsTooLarge) {
  const std::string bobs = store_bobs_session();
  for (FaultAction endless : {FaultAction::huge_body, FaultAction::endless_chunks}) {
    // Each fault is used up by one token request, so the second pass meets the endless chunks and
    // not the huge body again.
    backend.add_fault({.path_prefix = "/auth/v1/token", .action = endless, .times = 1});
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(login(kAlice, kAlicePassword),
              Json::parse(R"({"message":"Die Antwort des Dienstes ist zu groß."})"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(stored_session()->access_token.view(), bobs);
  }
}

TEST_F(AccountSignInTest, WrongPasswordKeepsTheEarlierSession) {
  const std::string bobs = store_bobs_session();
  EXPECT_EQ(login(kAlice, "passwort-bob").dump(), kWrongPassword);
  EXPECT_EQ(stored_session()->access_token.view(), bobs);
}

TEST_F(AccountSignInTest, ABlockedAccountIsSignedOutAndNothingStays) {
  store_bobs_session();
  // The active row comes first, so reading just the first row would let this account in.
  answer_states(R"([{"status":"active"},{"status":"suspended"}])");
  EXPECT_EQ(login(kAlice, kAlicePassword).dump(), kSuspended);
  EXPECT_FALSE(stored_session()) << "neither the new session nor the earlier one";
  const auto logouts = requests_to("/auth/v1/logout");
  ASSERT_EQ(logouts.size(), 1u);
  // Bob's session was stored at that moment, so a sign-out that used the stored token would end
  // the wrong one. The token that read the state is the new one.
  EXPECT_EQ(logouts[0].header("Authorization"), requests_to(kStatesPath)[0].header("Authorization"))
      << "the new session is the one ended";
}

TEST_F(AccountSignInTest, ABlockedAccountIsRefusedAlsoWhenTheSignOutFails) {
  // Carol's status differs from "active" only in its capital letter, and that is enough to block
  // her: the comparison is exact.
  backend.add_user(
      {.email = "carol@example.test", .password = "passwort-carol", .status = "Active"});
  // The failed sign-out changes neither the answer, which is still the suspension, nor the outcome
  // that no session is stored.
  backend.add_fault({.method = "POST", .path_prefix = "/auth/v1/logout", .status = 500});
  EXPECT_EQ(login("carol@example.test", "passwort-carol").dump(), kSuspended);
  EXPECT_FALSE(stored_session());
}

TEST_F(AccountSignInTest, AnUnreadableStateRefusesTheSignInAndStoresNothing) {
  const std::string bobs = store_bobs_session();
  // Several of these bodies would pass if the reader were lenient: "[]" holds no blocking row, yet
  // it arrives with status 500 or cut short, and the last one says "active" but is an object where
  // an array of rows is expected.
  const testing::HostedFault faults[] = {
      {.path_prefix = kStatesPath, .status = 500, .body = "[]"},
      {.path_prefix = kStatesPath, .status = 401, .body = R"({"message":"JWT expired"})"},
      {.path_prefix = kStatesPath, .action = FaultAction::cut_body, .body = "[]"},
      {.path_prefix = kStatesPath, .action = FaultAction::malformed_json},
      {.path_prefix = kStatesPath, .body = R"({"status":"active"})"},
  };
  for (const auto& fault : faults) {
    // Clearing first makes each pass meet its own fault and not one left from the pass before.
    backend.clear_faults();
    backend.add_fault(fault);
    const Json answer = login(kAlice, kAlicePassword);
    EXPECT_EQ(answer["code"], "network_error") << answer.dump();
    EXPECT_EQ(answer["message"], "Cloud nicht erreichbar. Bitte versuche es später erneut.");
    // Unlike a blocked account, an unreadable state leaves the earlier session in place, since
    // nothing was learned about the account.
    EXPECT_EQ(stored_session()->access_token.view(), bobs);
  }
}

TEST_F(AccountSignInTest, BlankSettingsSendNothing) {
  // One blank value is enough to refuse, and blanks and tabs count as empty: the first pair lacks
  // the key, the second the address.
  for (const auto& [url, key] : {std::pair{backend.url(), std::string(" \t")},
                                 std::pair{std::string(" "), backend.publishable_key()}}) {
    point_settings_at(url, key);
    const std::string refusal =
        R"({"message":"Die Cloud-Verbindung ist in dieser Version nicht eingerichtet.",)"
        R"("code":"cloud_not_configured"})";
    EXPECT_EQ(login(kAlice, kAlicePassword).dump(), refusal);
    EXPECT_EQ(register_account("neu@example.test", "passwort-neu").dump(), refusal);
    EXPECT_EQ(reset(kAlice).dump(), refusal);
  }
  // The first pair still names the running backend, so a request sent in spite of the blank key
  // would show up here.
  EXPECT_TRUE(backend.requests().empty());
}

TEST_F(AccountSignInTest, RegisteringSignsInAfresh) {
  EXPECT_EQ(register_account(" neu@example.test ", "passwort-neu"),
            Json::parse(R"({"needsEmailConfirmation":false,)"
                        R"("session":{"email":"neu@example.test","displayName":null}})"));
  // The token request shows that registering is followed by a password sign-in of its own; the
  // session does not come from the sign-up's answer.
  EXPECT_EQ(requests_to("/auth/v1/token").size(), 1u);
  EXPECT_EQ(stored_session()->email, "neu@example.test");
}

TEST_F(AccountSignInTest, RegisteringWithConfirmationStoresNothing) {
  const std::string bobs = store_bobs_session();
  // With confirmation on, the new account cannot sign in yet, so the command stops after the
  // sign-up and Bob stays signed in.
  backend.set_email_confirmation(true);
  EXPECT_EQ(register_account("neu@example.test", "passwort-neu"),
            Json::parse(R"({"needsEmailConfirmation":true,"session":null})"));
  EXPECT_TRUE(requests_to("/auth/v1/token").empty());
  EXPECT_EQ(stored_session()->access_token.view(), bobs);
}

TEST_F(AccountSignInTest, RegistrationRefusalsCarryTheirCodes) {
  EXPECT_EQ(register_account("neu@example.test", "kurz")["code"], "weak_password");
  EXPECT_EQ(register_account(kAlice, "passwort-alice")["code"], "email_already_registered");
  // A failure without a known reason gets the general text and no code.
  backend.add_fault({.path_prefix = "/auth/v1/signup", .status = 500});
  EXPECT_EQ(register_account("neu@example.test", "passwort-neu").dump(),
            R"({"message":"Registrierung fehlgeschlagen."})");
  EXPECT_FALSE(stored_session());
}

TEST_F(AccountSignInTest, ResetMailFailuresAreReported) {
  // Null is the answer of a request that went through.
  EXPECT_EQ(reset("  alice@example.test "), nullptr);
  EXPECT_EQ(Json::parse(requests_to("/auth/v1/recover").at(0).body),
            Json::parse(R"({"email":"alice@example.test"})"));
  struct Case {
    int status;
    std::string body;
    Json answer;
  };
  // A 404 and a 422 are answered with null, just like a mail that was sent. The 429 has an empty
  // body, so its code must come from the status alone, while the 503 gives a message without a
  // code.
  const Case cases[] = {
      {404, R"({"msg":"not found"})", nullptr},
      {422, R"({"error_code":"validation_failed"})", nullptr},
      {429, "",
       Json::parse(R"({"message":"Zu viele Anfragen in kurzer Zeit. Bitte in einigen Minuten )"
                   R"(erneut versuchen.","code":"email_rate_limited"})")},
      {503, "upstream down", Json::parse(R"({"message":"Unerwartete Antwort vom Cloud-Dienst."})")},
  };
  for (const Case& c : cases) {
    backend.clear_faults();
    backend.add_fault({.path_prefix = "/auth/v1/recover", .status = c.status, .body = c.body});
    EXPECT_EQ(reset(kAlice), c.answer) << c.status;
  }
  // Here no HTTP answer arrives at all, which is told apart from the 503 above by the code
  // network_error.
  point_settings_at(kDownUrl, backend.publishable_key());
  const Json unanswered = reset(kAlice);
  EXPECT_EQ(unanswered["code"], "network_error") << unanswered.dump();
}

}  // namespace
}  // namespace mirevast::cloud_account
