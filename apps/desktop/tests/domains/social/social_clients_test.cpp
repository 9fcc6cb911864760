// The platform clients: the addresses and forms they build, how they read the platforms'
// answers, and the Graph walk to the first linked Instagram account.

#include <gtest/gtest.h>

#include "base/percent_encode.hpp"
#include "domains/social/meta_client.hpp"
#include "domains/social/social_request.hpp"
#include "domains/social/tiktok_client.hpp"
#include "support/local_http_server.hpp"
#include "support/social_platforms_double.hpp"

namespace mirevast::social {
namespace {

// Checks the platform clients first on text alone, as built addresses, forms and JSON envelopes,
// and then over HTTP against a local double of the platforms. The walk tests obtain a token
// through the double's own sign-in, set up its pages, profiles or scripted failures, and look at
// both the result and the requests the double recorded. Failures are compared by the text a user
// would see, which carries the status code or the kind of error.
TEST(SocialAddresses, ValuesArePercentEncodedWhole) {
  // Only letters, digits and "-._~" pass unchanged. A blank becomes %20 and not "+", and "ä" is
  // encoded byte by byte from its UTF-8 form.
  const std::pair<std::string_view, std::string_view> cases[] = {{"-._~Az09", "-._~Az09"},
                                                                 {"ä", "%C3%A4"},
                                                                 {"\n", "%0A"},
                                                                 {"ab c", "ab%20c"},
                                                                 {"a,b/c:d", "a%2Cb%2Fc%3Ad"}};
  for (const auto& [text, encoded] : cases) {
    EXPECT_EQ(base::percent_encode_component(text), encoded) << text;
  }
  EXPECT_EQ(meta_authorize_url("https://w", "123", "http://127.0.0.1:5000/callback", "St4te"),
            "https://w/v19.0/dialog/oauth?client_id=123&redirect_uri=http%3A%2F%2F127.0.0.1%3A5000"
            "%2Fcallback&state=St4te&scope=pages_show_list%2Cinstagram_basic%2C"
            "instagram_manage_insights%2Cbusiness_management");
  EXPECT_EQ(tiktok_authorize_url("https://t", "ab c", "http://127.0.0.1:5000/callback", "S"),
            "https://t/v2/auth/authorize/?client_key=ab%20c&redirect_uri=http%3A%2F%2F127.0.0.1"
            "%3A5000%2Fcallback&state=S&scope=user.info.basic");
  // Without encoding, the "&" in the secret "c&s" would end the value and start a new form field.
  EXPECT_EQ(tiktok_token_form("ck", "c&s", "C 1", "http://127.0.0.1:1/callback"),
            "client_key=ck&client_secret=c%26s&code=C%201&grant_type=authorization_code&"
            "redirect_uri=http%3A%2F%2F127.0.0.1%3A1%2Fcallback");
}

TEST(SocialAnswers, TheTikTokEnvelopeIsJudgedInItsOrder) {
  const Json user{{"open_id", "O"}, {"likes_count", -3}, {"union_id", "U"}};
  const std::string unreadable = "network error: " + std::string(kUnreadableAnswerText);
  // The error code is judged before the user: "OK" is not "ok", so the third case fails although a
  // profile is present. A missing error object counts as success. Absent data or a null user means
  // that no profile was returned, whereas null data, a null code, a fractional count or a user
  // without "open_id" makes the whole answer unreadable.
  const std::pair<Json, std::string> cases[] = {
      {{{"data", {{"user", user}}}, {"error", {{"code", "ok"}}}}, ""},
      {{{"data", {{"user", user}}}}, ""},
      {{{"data", {{"user", user}}}, {"error", {{"code", "OK"}, {"message", "m"}}}},
       "API-Fehler (200): TikTok-Profil konnte nicht geladen werden (OK): m"},
      {{{"data", {{"user", nullptr}}}, {"error", {{"code", "ok"}}}},
       "API-Fehler (200): TikTok hat kein Nutzerprofil zurückgegeben."},
      {{{"error", {{"code", "ok"}}}},
       "API-Fehler (200): TikTok hat kein Nutzerprofil zurückgegeben."},
      {{{"data", nullptr}}, unreadable},
      {{{"data", {{"user", user}}}, {"error", {{"code", nullptr}}}}, unreadable},
      {{{"data", {{"user", {{"open_id", "O"}, {"follower_count", 1.5}}}}}}, unreadable},
      {{{"data", {{"user", {{"display_name", "x"}}}}}}, unreadable},
  };
  for (const auto& [envelope, failure] : cases) {
    const auto view = read_tiktok_profile(envelope);
    // An empty expected text marks the cases that must succeed; both carry the same user and so
    // give the same record.
    if (failure.empty()) {
      ASSERT_TRUE(view) << envelope.dump();
      // Fields the user does not have come out as null, the -3 is passed on as it is, and
      // "union_id" is dropped.
      EXPECT_EQ(social_account_json(*view), (Json{{"accountId", "O"},
                                                  {"username", nullptr},
                                                  {"displayName", nullptr},
                                                  {"avatarUrl", nullptr},
                                                  {"followerCount", nullptr},
                                                  {"mediaCount", nullptr},
                                                  {"likesCount", -3}}));
    } else {
      ASSERT_FALSE(view) << envelope.dump();
      EXPECT_EQ(user_text(view.error()), failure) << envelope.dump();
    }
  }
}

class GraphWalkTest : public ::testing::Test {
 protected:
  GraphWalkTest() { platforms.set_instagram_profile("IG3", {{"id", "IG3"}, {"username", "drei"}}); }

  // A token the double issued, through one sign-in's code.
  platform::SecretText token() {
    // The blanks belong to the secret: the double is set up with " s " for client "1", so both
    // sides must use the very same value.
    platform::SecretText secret(" s ");
    const std::string redirect = "http://127.0.0.1:1/callback";
    net::HttpRequest page;
    page.url = platforms.base_url() + "/v19.0/dialog/oauth?client_id=1&redirect_uri=" +
               base::percent_encode_component(redirect) + "&state=s";
    const auto answer = net::general_http_client().send(page);
    // The code stands in the address of the redirect, so the client has to hand back the redirect
    // itself rather than follow it.
    const std::string location(*answer->header("Location"));
    // Cuts out what lies between "code=" and the first "&", as "abc" from "?code=abc&state=s".
    // This relies on the code coming first with another parameter behind it.
    const std::string code = location.substr(location.find("code=") + 5,
                                             location.find('&') - location.find("code=") - 5);
    return *exchange_meta_code(platforms.base_url(), "1", secret, redirect, code);
  }

  mirevast::testing::SocialPlatformsDouble platforms{{"1", " s "}, {"k", "s"}};
};

TEST_F(GraphWalkTest, TheFirstLinkedPageIsTakenAcrossThePagingLinks) {
  // The second argument puts one page into each listing, so reaching P3 means following the paging
  // link twice.
  platforms.set_pages({{"P1", std::nullopt}, {"P2", std::nullopt}, {"P3", "IG3"}, {"P4", "IG4"}},
                      1);
  const auto view = find_instagram_account(platforms.base_url(), token());
  ASSERT_TRUE(view) << user_text(view.error());
  EXPECT_EQ(view->account_id, "IG3");
  EXPECT_EQ(view->username, "drei");
  EXPECT_FALSE(view->display_name);
  // P4 is linked as well, but the walk stops at P3: it never asks for P4's details and fetches no
  // fourth listing.
  EXPECT_TRUE(platforms.requests_to("/v19.0/P4").empty());
  EXPECT_EQ(platforms.requests_to("/v19.0/me/accounts").size(), 3u);
}

TEST_F(GraphWalkTest, AFailingPageEndsTheWalk) {
  platforms.set_pages({{"P1", std::nullopt}, {"P2", std::nullopt}, {"P3", "IG3"}});
  // The token is taken once, before the failure is scripted, and used for both walks.
  const platform::SecretText issued = token();
  platforms.script("/v19.0/P2", {500, "kaputt"});
  const auto failed = find_instagram_account(platforms.base_url(), issued);
  ASSERT_FALSE(failed);
  EXPECT_EQ(user_text(failed.error()),
            "API-Fehler (500): Seiten-Details konnten nicht geladen werden.");
  // P3 is linked and would have given an account, but a failed page must end the walk with its
  // error instead of being skipped.
  EXPECT_TRUE(platforms.requests_to("/v19.0/P3").empty());
  // With the script removed and no pages left, the second walk fails only because there is nothing
  // to find. No failed HTTP answer stands behind that error, so its status is 0.
  platforms.clear_scripts();
  platforms.set_pages({});
  EXPECT_EQ(user_text(find_instagram_account(platforms.base_url(), issued).error()),
            "API-Fehler (0): Kein verknüpftes Instagram-Business-Konto gefunden. Die "
            "Facebook-Seite muss im Meta Business Suite mit einem Instagram-Business- oder "
            "Creator-Konto verknüpft sein.");
}

TEST_F(GraphWalkTest, AProfileWithAFractionalCountIsUnreadable) {
  // The fractional count makes the whole profile unreadable; it is neither rounded nor left out,
  // although id and name are fine.
  platforms.set_instagram_profile("IG3",
                                  {{"id", "IG3"}, {"username", "d"}, {"followers_count", 12.5}});
  const auto view = fetch_instagram_profile(platforms.base_url(), token(), "IG3");
  ASSERT_FALSE(view);
  EXPECT_EQ(user_text(view.error()), "network error: " + std::string(kUnreadableAnswerText));
}

// The access token in the "Authorization" header, and an app secret in the query or body,
// are wiped once the request went, whether an answer came or not, and so is the address.
TEST(SocialRequest, WhatARequestCarriedIsWipedOnceItWent) {
  mirevast::testing::SocialPlatformsDouble platforms{{"1", "s"}, {"k", "s"}};
  // Nothing listens on this port, so the second round takes the path where no answer comes and the
  // wiping still has to happen.
  const std::string closed =
      "http://127.0.0.1:" + std::to_string(mirevast::testing::unused_local_port());
  for (const std::string& base : {platforms.base_url(), closed}) {
    net::HttpRequest request;
    request.url = base + "/v19.0/me/accounts?code=c1";
    request.secret_headers.push_back({"Authorization", "Bearer EAAB-social-token"});
    request.secret_query.push_back({"client_secret", "s3"});
    request.secret_body = "client_secret=s3";
    (void)send_social_request(request, "Seiten");
    // The caller's own request object is changed by the call: the header and query entries stay in
    // their lists, and only their values are emptied.
    EXPECT_EQ(request.secret_headers.front().value, "") << base;
    EXPECT_EQ(request.secret_query.front().value, "") << base;
    EXPECT_EQ(request.url, "") << base;
    EXPECT_EQ(request.secret_body, "") << base;
  }
}

}  // namespace
}  // namespace mirevast::social
