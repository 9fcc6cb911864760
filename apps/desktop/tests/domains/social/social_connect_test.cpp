// Connecting, refreshing and disconnecting the social accounts through the dispatcher, with
// the platforms' stand-in and a fake default browser: what is sent, what is stored, and what
// the user reads when a step fails.

#include <chrono>
#include <future>
#include <regex>

#include "domains/social/social_fixture.hpp"

namespace mirevast::social {
namespace {

constexpr std::string_view kInstagramToken = "conn|instagram|local|ig1_api_key";

// The answer expected for the fixture's kInstagramProfile: name becomes displayName and
// followers_count becomes followerCount. That profile has no likes, so likesCount is null instead
// of 0.
const Json kConnectedInstagram = {{"accountId", "IG1"},    {"username", "demo"},
                                  {"displayName", "Demo"}, {"avatarUrl", "https://x/a.jpg"},
                                  {"followerCount", 1234}, {"mediaCount", 56},
                                  {"likesCount", nullptr}};

TEST_F(SocialCommandsTest, AppCredentialsAreTrimmedKeptAndIndependent) {
  EXPECT_EQ(call("get_tiktok_settings"), (Json{{"clientKey", ""}, {"hasClientSecret", false}}));
  ASSERT_EQ(call("save_instagram_credentials", {{"appId", "  123  "}, {"clientSecret", " s3 "}}),
            Json(nullptr));
  // The app id loses its outer blanks, but the secret keeps them, since a blank may belong to it.
  // The settings answer only says whether a secret exists.
  EXPECT_EQ(call("get_instagram_settings"), (Json{{"appId", "123"}, {"hasClientSecret", true}}));
  EXPECT_EQ(stored_secret("instagram_client_secret_api_key"), " s3 ");
  // A blank, empty or null secret means "leave it as it is", so the app id can be saved again
  // without typing the secret anew.
  for (const Json& blank : {Json("   "), Json(""), Json(nullptr)}) {
    ASSERT_EQ(call("save_instagram_credentials", {{"appId", "123"}, {"clientSecret", blank}}),
              Json(nullptr));
    EXPECT_EQ(stored_secret("instagram_client_secret_api_key"), " s3 ");
  }
  EXPECT_EQ(call("get_tiktok_settings"), (Json{{"clientKey", ""}, {"hasClientSecret", false}}));
  EXPECT_EQ(call("get_instagram_connection"), Json(nullptr));
}

TEST_F(SocialCommandsTest, AMissingAppIdOrSecretStopsBeforeTheBrowser) {
  EXPECT_EQ(call("connect_instagram"),
            message_of("Instagram-Zugangsdaten fehlen. Trage zuerst die App-ID (aus deiner "
                       "eigenen Meta-App) in den Einstellungen ein."));
  // With only the client key saved, the check gets past the key and stops at the missing secret.
  ASSERT_EQ(call("save_tiktok_credentials", {{"clientKey", "ck"}}), Json(nullptr));
  EXPECT_EQ(call("connect_tiktok"),
            message_of("Kein TikTok Client-Secret hinterlegt. Trage es zuerst in den "
                       "Einstellungen ein."));
  EXPECT_TRUE(browser.opened(1, 0).empty());
}

TEST_F(SocialCommandsTest, ConnectingInstagramStoresTheTokenAndTheRowOfTheFirstLinkedPage) {
  save_apps();
  EXPECT_EQ(call("connect_instagram"), kConnectedInstagram);

  const auto dialog = platforms.requests_to("/v19.0/dialog/oauth");
  ASSERT_EQ(dialog.size(), 1u);
  // The callback port and the state differ from run to run, so the address is matched by pattern:
  // a port without a leading zero and a state of exactly 32 letters or digits.
  const std::regex query(
      "/v19\\.0/dialog/oauth\\?client_id=123&redirect_uri=http%3A%2F%2F127\\.0\\.0\\.1%3A[1-9]"
      "[0-9]*%2Fcallback&state=[A-Za-z0-9]{32}&scope=pages_show_list%2Cinstagram_basic%2C"
      "instagram_manage_insights%2Cbusiness_management");
  EXPECT_TRUE(std::regex_match(dialog[0].target, query)) << dialog[0].target;
  // P1 has no linked account and P2 has IG1, so the search ends there and P3 is never asked for.
  EXPECT_TRUE(platforms.requests_to("/v19.0/P3").empty());

  EXPECT_EQ(stored_secret(std::string(kInstagramToken)), platforms.issued_tokens().at(0));
  const Json row = call("get_instagram_connection");
  EXPECT_EQ(row["status"], "connected");
  EXPECT_EQ(row["accountId"], "IG1");
  EXPECT_EQ(row["accountName"], "Demo");
  EXPECT_EQ(row["scope"],
            "pages_show_list,instagram_basic,instagram_manage_insights,business_management");
  EXPECT_EQ(audits("instagram_connected"), 1);
}

TEST_F(SocialCommandsTest, ARefusedSignInStoresNothing) {
  save_apps();
  // exchanges is the number of token requests a case may cause: 0 when the redirect itself is
  // refused, 1 when the exchange fails, which also shows that it is not repeated.
  struct Case {
    std::function<void()> arrange;
    std::string message;
    std::size_t exchanges;
  };
  const Case cases[] = {
      {[&] { platforms.refuse_next_sign_in("access_denied"); },
       "Meta hat die Verbindung abgelehnt: access_denied", 0},
      // ESC [2J and CR LF, as the redirect's query carries them.
      {[&] {
         // The control characters are dropped and the rest is cut to 80 characters before the
         // ellipsis: "denied[2JInjected" is 17 long, which leaves room for 63 of the 200 x.
         platforms.refuse_next_sign_in("denied%1B%5B2J%0D%0AInjected" + std::string(200, 'x'));
       },
       "Meta hat die Verbindung abgelehnt: denied[2JInjected" + std::string(63, 'x') + "…", 0},
      {[&] { platforms.forge_next_state("forged"); },
       "Sicherheitsprüfung fehlgeschlagen (state-Wert stimmt nicht überein) — Verbindung "
       "abgebrochen.",
       0},
      {[&] {
         platforms.script("/v19.0/oauth/access_token",
                          {400, R"({"error":{"message":"Invalid verification code format."}})"});
       },
       // The platform's body stays in the log.
       "API-Fehler (400): Token-Austausch mit Meta fehlgeschlagen.", 1},
      {[&] {
         // The redirect must not be followed, because the exchange carries the client secret; the
         // loop checks that /x never receives a request.
         platforms.script("/v19.0/oauth/access_token", {307, "", {{"Location", "/x"}}});
       },
       "API-Fehler (307): Token-Austausch mit Meta fehlgeschlagen.", 1},
  };
  for (const Case& c : cases) {
    platforms.clear_scripts();
    // The log keeps the requests of earlier cases, so only the difference belongs to this one.
    const auto before = platforms.requests_to("/v19.0/oauth/access_token").size();
    c.arrange();
    EXPECT_EQ(call("connect_instagram"), message_of(c.message));
    EXPECT_EQ(platforms.requests_to("/v19.0/oauth/access_token").size() - before, c.exchanges)
        << c.message;
    EXPECT_TRUE(platforms.requests_to("/x").empty());
  }
  EXPECT_EQ(count("SELECT count(*) FROM social_connections"), 0);
  EXPECT_FALSE(stored_secret(std::string(kInstagramToken)));
  EXPECT_EQ(audits("instagram_connected"), 0);
}

TEST_F(SocialCommandsTest, ABrowserThatDoesNotReturnTheRedirectEndsTheSignIn) {
  save_apps();
  const std::string timed_out =
      "Zeitüberschreitung — die Instagram-Anmeldung wurde nicht abgeschlossen.";
  // A request for another path or a connection closed at once is no redirect: the wait goes
  // on until its end.
  for (const char* mode : {"never", "bad_utf8", "favicon", "close"}) {
    browser.set_mode(mode);
    EXPECT_EQ(call("connect_instagram"), message_of(timed_out)) << mode;
  }
  EXPECT_TRUE(platforms.requests_to("/v19.0/oauth/access_token").empty());
}

TEST_F(SocialCommandsTest, ANewSignInEndsTheOneStillWaiting) {
  save_apps();
  // Replaces the fixture's 3 so that the first sign-in cannot run out by itself while the second
  // one completes. TearDown removes the variable again.
  setenv("MIREVAST_TEST_OAUTH_TIMEOUT_S", "60", 1);
  browser.set_mode("never");
  // The command blocks until its sign-in ends, so the first one needs a thread of its own.
  auto first = std::async(std::launch::async, [&] { return call("connect_instagram"); });
  // The first address has to be open before the mode changes; otherwise the browser could follow
  // it and complete the first sign-in.
  ASSERT_EQ(browser.opened(1).size(), 1u);
  browser.set_mode("follow");
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(call("connect_instagram"), kConnectedInstagram);
  ASSERT_EQ(first.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // A sign-in that was replaced reads the same as one that timed out, so only the elapsed time
  // tells them apart: under 30 seconds cannot be the 60 set above.
  EXPECT_EQ(first.get(), message_of("Zeitüberschreitung — die Instagram-Anmeldung wurde nicht "
                                    "abgeschlossen."));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
}

TEST_F(SocialCommandsTest, ConnectingTikTokSendsTheTokenFormAndKeepsNoUserName) {
  save_apps();
  EXPECT_EQ(call("connect_tiktok"), (Json{{"accountId", "OPEN1"},
                                          {"username", nullptr},
                                          {"displayName", "Tik"},
                                          {"avatarUrl", "https://x/t.jpg"},
                                          {"followerCount", 10},
                                          {"mediaCount", nullptr},
                                          {"likesCount", 20}}));
  const auto exchange = platforms.requests_to("/v2/oauth/token/");
  ASSERT_EQ(exchange.size(), 1u);
  // The form is compared in full, including the order of its fields. Only the code's digits and
  // the callback port may vary.
  const std::regex form(
      "client_key=ck&client_secret=cs&code=C[0-9]+&grant_type=authorization_code&redirect_uri="
      "http%3A%2F%2F127\\.0\\.0\\.1%3A[1-9][0-9]*%2Fcallback");
  EXPECT_TRUE(std::regex_match(exchange[0].body, form)) << exchange[0].body;
  EXPECT_EQ(exchange[0].header("Content-Type"), "application/x-www-form-urlencoded");
  EXPECT_EQ(call("get_tiktok_connection")["scope"], "user.info.basic");
  EXPECT_EQ(audits("tiktok_connected"), 1);
}

TEST_F(SocialCommandsTest, ARefreshRecordsWhatWentWrong) {
  save_apps();
  ASSERT_EQ(call("connect_instagram"), kConnectedInstagram);
  // Only 401 and 403 change the status shown. The 429 case runs right after permission_error and
  // still expects "connected", so a failure that says nothing about access puts the status back.
  const std::tuple<int, std::string, std::string> cases[] = {
      {401, "API-Fehler (401): Instagram-Profil konnte nicht geladen werden.", "token_expired"},
      {403, "API-Fehler (403): Instagram-Profil konnte nicht geladen werden.", "permission_error"},
      {429, "rate limited, retry after 2s", "connected"},
      {500, "API-Fehler (500): Instagram-Profil konnte nicht geladen werden.", "connected"},
  };
  for (const auto& [status, message, shown] : cases) {
    platforms.script("/v19.0/IG1", {status, "abgelaufen"});
    EXPECT_EQ(call("refresh_instagram_account"), message_of(message));
    EXPECT_EQ(call("get_instagram_connection")["status"], shown) << status;
  }
  platforms.clear_scripts();
  EXPECT_EQ(call("refresh_instagram_account"), kConnectedInstagram);
  const Json row = call("get_instagram_connection");
  EXPECT_EQ(row["status"], "connected");
  // A refresh that succeeds also clears the error recorded by the failed ones before it.
  EXPECT_EQ(row["lastError"], nullptr);
  EXPECT_EQ(call("refresh_tiktok_account"), message_of("Kein TikTok-Konto verbunden."));
}

TEST_F(SocialCommandsTest, ARefreshThatNamesAnotherAccountKeepsTheRow) {
  save_apps();
  ASSERT_EQ(call("connect_instagram"), kConnectedInstagram);
  Json other = kInstagramProfile;
  other["id"] = "IG2";
  platforms.set_instagram_profile("IG1", other);
  // rfind with position 0 finds the text only at the very start, so this is a prefix check. The
  // error carries 200 because the request itself succeeded and only its content was refused.
  EXPECT_EQ(call("refresh_instagram_account")["message"].get<std::string>().rfind(
                "API-Fehler (200): ", 0),
            0u);
  const Json row = call("get_instagram_connection");
  EXPECT_EQ(row["accountId"], "IG1");
  EXPECT_EQ(row["lastError"], "api_error");
  EXPECT_EQ(row["status"], "connected");
}

TEST_F(SocialCommandsTest, ReconnectingAnotherAccountRemovesTheOldToken) {
  save_apps();
  ASSERT_EQ(call("connect_instagram"), kConnectedInstagram);
  const Json first_id = call("get_instagram_connection")["id"];
  Json other = kInstagramProfile;
  other["id"] = "IG2";
  platforms.set_pages({{"P2", "IG2"}});
  platforms.set_instagram_profile("IG2", other);
  ASSERT_EQ(call("connect_instagram")["accountId"], "IG2");
  // The entry name contains the account id, so the new token does not overwrite the old one; the
  // old entry has to be removed separately.
  EXPECT_FALSE(stored_secret(std::string(kInstagramToken)));
  EXPECT_EQ(stored_secret("conn|instagram|local|ig2_api_key"), platforms.issued_tokens().at(1));
  // Reconnecting updates the existing row, so its id stays the same even though the account
  // changed.
  EXPECT_EQ(call("get_instagram_connection")["id"], first_id);
}

TEST_F(SocialCommandsTest, DisconnectingRemovesTokenAndRowAndAuditsOnce) {
  save_apps();
  ASSERT_EQ(call("connect_instagram"), kConnectedInstagram);
  ASSERT_EQ(call("connect_tiktok")["accountId"], "OPEN1");
  EXPECT_EQ(call("disconnect_instagram"), Json(nullptr));
  // Disconnecting again is no error, but it must not write a second audit entry.
  EXPECT_EQ(call("disconnect_instagram"), Json(nullptr));
  EXPECT_EQ(audits("instagram_disconnected"), 1);
  EXPECT_EQ(call("get_instagram_connection"), Json(nullptr));
  EXPECT_FALSE(stored_secret(std::string(kInstagramToken)));
  EXPECT_EQ(call("get_tiktok_connection")["status"], "connected");
  EXPECT_EQ(call("get_instagram_settings"), (Json{{"appId", "123"}, {"hasClientSecret", true}}));
}

TEST_F(SocialCommandsTest, AConnectionWhoseTokenIsGoneNeedsReconnecting) {
  save_apps();
  ASSERT_EQ(call("connect_instagram"), kConnectedInstagram);
  // Removes the token without any command, so the row still exists. The status below is therefore
  // worked out on reading, from whether the token is there.
  ASSERT_TRUE(state.secrets->remove(kInstagramToken));
  EXPECT_EQ(call("get_instagram_connection")["status"], "reconnect_required");
  EXPECT_EQ(call("refresh_instagram_account")["message"].get<std::string>().rfind(
                "Für dieses Konto ist kein Zugriffstoken gespeichert.", 0),
            0u);
  // Even with no token and an account id containing a blank, the row must remain removable.
  live.exec("UPDATE social_connections SET account_id = 'a b'");
  EXPECT_EQ(call("disconnect_instagram"), Json(nullptr));
  EXPECT_EQ(count("SELECT count(*) FROM social_connections"), 0);
}

}  // namespace
}  // namespace mirevast::social
