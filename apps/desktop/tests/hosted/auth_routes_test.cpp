// The authentication routes of the stand-in backend: password sign-in, refresh-token rotation,
// sign-out, sign-up with and without confirmation, and the key and token checks of every route.

#include <gtest/gtest.h>

#include <chrono>

#include "hosted/hosted_fixture.hpp"

namespace mirevast::testing {
namespace {

using namespace std::chrono_literals;

// Helpers over the base fixture's send(), whose third argument is the access token; the token and
// sign-up routes are called with an empty one, since their callers have no session yet.
class HostedAuth : public HostedFixture {
 protected:
  // The grant is appended to the query unescaped, so pass plain words such as password or
  // refresh_token. The result is empty when no HTTP answer came, which is why tests assert it
  // before they read the status.
  httplib::Result token_request(const std::string& grant, const Json& body) {
    return send("POST", "/auth/v1/token?grant_type=" + grant, "", body.dump());
  }
  httplib::Result sign_in(const std::string& email, const std::string& password) {
    return token_request("password", {{"email", email}, {"password", password}});
  }
  // Probes whether a token still opens a session by reading a REST table with it. Without an HTTP
  // answer it returns -1, so a comparison with 200 or 401 fails with a readable number instead of
  // dereferencing an empty result.
  int rest_status(const std::string& token) {
    const auto answer = send("GET", "/rest/v1/organizations?select=id", token);
    return answer ? answer->status : -1;
  }
};

TEST_F(HostedAuth, PasswordSignInAnswersASessionThatOpensTheRestRoutes) {
  // The capitals are deliberate: sign-in must find the account whatever the case of the address,
  // and the answer must carry the stored spelling.
  const auto answer = sign_in("Alice@Example.test", "passwort-alice");
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->status, 200) << answer->body;
  const Json session = body_of(answer);
  // Read after the answer arrived, so it can be slightly later than the moment the expiry was
  // computed. If the backend stamped second 1000 and this reads 1001, 4600 is compared with 4601,
  // well inside the tolerance of 5.
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  EXPECT_EQ(session["token_type"], "bearer");
  EXPECT_EQ(session["expires_in"], 3600);
  EXPECT_NEAR(session["expires_at"].get<double>(), static_cast<double>(now + 3600), 5);
  EXPECT_FALSE(session["refresh_token"].get<std::string>().empty());
  EXPECT_EQ(session["user"]["id"], alice_id);
  EXPECT_EQ(session["user"]["email"], kAlice);  // the address as the service keeps it
  EXPECT_EQ(rest_status(session["access_token"]), 200);
}

TEST_F(HostedAuth, WrongPasswordAndUnknownAddressAreTheSameRefusal) {
  // An existing account with another account's password, an unknown address with a password that
  // exists elsewhere, and an empty password. Identical refusals keep a caller from learning which
  // addresses have accounts.
  for (const auto& [email, password] :
       {std::pair{kAlice, "passwort-bob"}, std::pair{"nobody@example.test", "passwort-alice"},
        std::pair{kAlice, ""}}) {
    const auto answer = sign_in(email, password);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 400) << email;
    const Json refusal = body_of(answer);
    EXPECT_EQ(refusal["error"], "invalid_grant");
    EXPECT_EQ(refusal["error_description"], "Invalid login credentials");
  }
}

TEST_F(HostedAuth, AccountStateIsTheClientsBusiness) {
  // A blocked account still gets a session. The block is only a row the client reads after signing
  // in and has to act on itself.
  const std::string id = backend.add_user(
      {.email = "carol@example.test", .password = "passwort-carol", .status = "blocked"});
  const auto answer = sign_in("carol@example.test", "passwort-carol");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  // Both reads below use this same target, so the empty array for the second account comes from
  // who is asking, not from a different filter.
  const std::string target = "/rest/v1/mirevast_account_states?select=status&user_id=eq." + id;
  EXPECT_EQ(rows_for("carol@example.test", target), Json::parse(R"([{"status":"blocked"}])"));
  EXPECT_EQ(rows_for(kAlice, target), Json::array());  // another account's state stays hidden
}

TEST_F(HostedAuth, RefreshTokensAreUsedOnceAndReplaced) {
  const Json first = body_of(sign_in(kAlice, "passwort-alice"));
  const auto refreshed =
      token_request("refresh_token", {{"refresh_token", first["refresh_token"]}});
  ASSERT_TRUE(refreshed);
  ASSERT_EQ(refreshed->status, 200) << refreshed->body;
  const Json second = body_of(refreshed);
  EXPECT_NE(second["access_token"], first["access_token"]);
  EXPECT_NE(second["refresh_token"], first["refresh_token"]);
  EXPECT_EQ(second["user"]["id"], alice_id);
  EXPECT_EQ(rest_status(second["access_token"]), 200);

  // The first token was exchanged above, so this is a replay. Its description differs from the one
  // for wrong credentials, although the status is 400 as well.
  const auto reused = token_request("refresh_token", {{"refresh_token", first["refresh_token"]}});
  ASSERT_TRUE(reused);
  EXPECT_EQ(reused->status, 400);
  EXPECT_EQ(body_of(reused)["error_description"], "Invalid Refresh Token: Already Used");

  const auto unknown = token_request("refresh_token", {{"refresh_token", "made-up"}});
  ASSERT_TRUE(unknown);
  EXPECT_EQ(unknown->status, 400);
  // Runs after both refusals on purpose: a replayed or made-up token must not end the session that
  // holds the current one.
  const auto next = token_request("refresh_token", {{"refresh_token", second["refresh_token"]}});
  ASSERT_TRUE(next);
  EXPECT_EQ(next->status, 200);
}

TEST_F(HostedAuth, SignOutEndsTheSessionsOfTheAccount) {
  // Three sessions of one account and one of another, so that the reach of each sign-out can be
  // told apart.
  const Json phone = body_of(sign_in(kAlice, "passwort-alice"));
  const Json laptop = body_of(sign_in(kAlice, "passwort-alice"));
  const Json local = body_of(sign_in(kAlice, "passwort-alice"));
  const std::string bob = token_of(kBob);

  // The narrow sign-out has to come first. After the account-wide one below, the phone session
  // would be gone and could not show that it was spared.
  const auto only_this = send("POST", "/auth/v1/logout?scope=local", local["access_token"]);
  ASSERT_TRUE(only_this);
  EXPECT_EQ(only_this->status, 204);
  EXPECT_EQ(rest_status(local["access_token"]), 401);
  EXPECT_EQ(rest_status(phone["access_token"]), 200);

  // Without a scope the sign-out covers the whole account, so the laptop session ends although its
  // token was not the one sent.
  const auto everywhere = send("POST", "/auth/v1/logout", phone["access_token"]);
  ASSERT_TRUE(everywhere);
  EXPECT_EQ(everywhere->status, 204);
  EXPECT_EQ(rest_status(phone["access_token"]), 401);
  EXPECT_EQ(rest_status(laptop["access_token"]), 401);
  // The refresh token must die with the access token, or the laptop could simply fetch a new
  // session.
  EXPECT_EQ(token_request("refresh_token", {{"refresh_token", laptop["refresh_token"]}})->status,
            400);
  EXPECT_EQ(rest_status(bob), 200);  // another account is not touched

  // An ended token gets 403 here, while the REST routes answer 401 for the same token. Sending no
  // token at all gives 401 here too.
  EXPECT_EQ(send("POST", "/auth/v1/logout", phone["access_token"])->status, 403);
  EXPECT_EQ(send("POST", "/auth/v1/logout", "")->status, 401);
}

TEST_F(HostedAuth, ExpiredUnknownAndMissingTokensAreRefusedWhereATokenIsNeeded) {
  // With handlers that would answer 200 in place, a 401 below can only come from the token check
  // and not from an unknown name.
  backend.on_rpc("ping", [](const HostedCall&) { return HostedReply{200, "1"}; });
  backend.on_function("ping", [](const HostedCall&) { return HostedReply{200, "1"}; });
  // Must precede the sign-in that yields the token: a lifetime of zero makes it stale as soon as
  // it is issued, so the test need not wait.
  backend.set_access_token_lifetime(0s);
  const std::string expired = token_of(kAlice);
  for (const auto& [method, target] :
       {std::pair{"GET", "/rest/v1/organizations"}, std::pair{"POST", "/rest/v1/rpc/ping"},
        std::pair{"POST", "/functions/v1/ping"}}) {
    const auto stale = send(method, target, expired);
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->status, 401) << target;
    EXPECT_EQ(body_of(stale)["code"], "PGRST301");
    EXPECT_EQ(body_of(stale)["message"], "JWT expired");
    EXPECT_EQ(send(method, target, "not-a-token")->status, 401) << target;
    EXPECT_EQ(send(method, target, "")->status, 401) << target;
  }
}

TEST_F(HostedAuth, EveryRouteWantsThePublishableKey) {
  // A valid session token, so that the key is the only thing wrong with the requests below.
  const std::string token = token_of(kAlice);
  for (const char* target : {"/auth/v1/token?grant_type=password", "/auth/v1/signup",
                             "/auth/v1/recover", "/auth/v1/logout", "/rest/v1/organizations",
                             "/rest/v1/rpc/anything", "/functions/v1/anything"}) {
    // A bare client is used because these requests must lack the key or carry a wrong one. All are
    // POSTs, even to the table, and the two names "anything" have no handler set here, so the key
    // check has to come before the route is looked at.
    httplib::Client client("127.0.0.1", backend.port());
    const httplib::Headers bearer{{"Authorization", "Bearer " + token}};
    const auto missing = client.Post(target, bearer, "{}", "application/json");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->status, 401) << target;
    EXPECT_EQ(body_of(missing)["message"], "No API key found in request");
    httplib::Headers wrong = bearer;
    // The right key plus one character, a near miss that a comparison of prefixes would let
    // through.
    wrong.emplace("apikey", backend.publishable_key() + "x");
    const auto refused = client.Post(target, wrong, "{}", "application/json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401) << target;
    EXPECT_EQ(body_of(refused)["message"], "Invalid API key");
  }
  EXPECT_EQ(rest_status(token), 200);  // the session survived the refused sign-out
}

TEST_F(HostedAuth, SignUpWithoutConfirmationAnswersASession) {
  // Six characters are accepted here and the four of "kurz" are refused as weak in the refusal
  // test, which together bracket the minimum length.
  const auto answer =
      send("POST", "/auth/v1/signup", "", R"({"email":"dora@example.test","password":"sechs6"})");
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->status, 200) << answer->body;
  const Json session = body_of(answer);
  EXPECT_EQ(session["user"]["email"], "dora@example.test");
  EXPECT_EQ(rest_status(session["access_token"]), 200);
  // A separate sign-in shows that the account was stored, not just that one session was handed
  // out.
  EXPECT_EQ(sign_in("dora@example.test", "sechs6")->status, 200);
}

TEST_F(HostedAuth, SignUpWithConfirmationAnswersAUserThatMustConfirmFirst) {
  // Has to be switched on before the sign-up, whose answer depends on it.
  backend.set_email_confirmation(true);
  const auto answer = send("POST", "/auth/v1/signup", "",
                           R"({"email":"emil@example.test","password":"geheim123"})");
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->status, 200) << answer->body;
  const Json user = body_of(answer);
  // The body is the user itself, not a session with a user inside, so the address is read from the
  // top level. A client can tell the two answers apart by the missing access token.
  EXPECT_FALSE(user.contains("access_token"));
  EXPECT_EQ(user["email"], "emil@example.test");
  EXPECT_TRUE(user["email_confirmed_at"].is_null());

  // The password is right, and confirming the address is the only change before the same sign-in
  // succeeds.
  const auto early = sign_in("emil@example.test", "geheim123");
  EXPECT_EQ(early->status, 400);
  EXPECT_EQ(body_of(early)["error_description"], "Email not confirmed");
  backend.confirm_email("emil@example.test");
  EXPECT_EQ(sign_in("emil@example.test", "geheim123")->status, 200);
}

TEST_F(HostedAuth, SignUpRefusalsCarryTheServicesErrorCodes) {
  struct Case {
    std::string body;
    int status;
    std::string error_code;
  };
  // A short password, a taken address in two spellings, an address without an at sign, and a body
  // that does not parse. Apart from the first case the passwords given have ten characters, so
  // their length cannot be the reason for the refusal.
  for (const auto& [body, status, error_code] :
       {Case{R"({"email":"fritz@example.test","password":"kurz"})", 422, "weak_password"},
        Case{R"({"email":"alice@example.test","password":"lang genug"})", 422,
             "user_already_exists"},
        Case{R"({"email":"ALICE@example.test","password":"lang genug"})", 422,
             "user_already_exists"},
        Case{R"({"email":"kein-at-zeichen","password":"lang genug"})", 400, "validation_failed"},
        Case{R"(not json)", 400, "bad_json"}}) {
    const auto answer = send("POST", "/auth/v1/signup", "", body);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, status) << body;
    const Json refusal = body_of(answer);
    EXPECT_EQ(refusal["error_code"], error_code) << body;
    EXPECT_TRUE(refusal["msg"].is_string()) << body;
    // Sign-up refusals use error_code and msg, whereas the token route uses error and
    // error_description and the REST routes code and message. A client has to read the error by
    // route.
    EXPECT_FALSE(refusal.contains("error_description") || refusal.contains("message")) << body;
  }
  // The refused sign-ups named this address with another password, so the old one still working
  // proves nothing was overwritten.
  EXPECT_EQ(sign_in(kAlice, "passwort-alice")->status, 200);  // the account is unchanged
}

TEST_F(HostedAuth, RecoverAnswersAnEmptyObject) {
  const auto answer = send("POST", "/auth/v1/recover", "", R"({"email":"alice@example.test"})");
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
  // The body has no fields, which leaves the client only the status to go by.
  EXPECT_EQ(body_of(answer), Json::object());
}

}  // namespace
}  // namespace mirevast::testing
