// The readers of the shop functions' answers and of the sign-in return link, on fixed texts:
// what counts, what is malformed, and which refusal the user reads.

#include <gtest/gtest.h>

#include "domains/shop_sign_in/auth_deep_link.hpp"
#include "domains/shop_sign_in/auth_status.hpp"
#include "domains/shop_sign_in/exchange_answer.hpp"
#include "domains/shop_sign_in/start_answer.hpp"

namespace mirevast::shop_sign_in {
namespace {

// The user's text of a failed read, "ok" for a success.
constexpr std::string_view kUnexpected = "unexpected: ";

// The user's text, but for an unexpected answer what the reader found, which only the log keeps.
std::string text_of(const cloud_account::CloudAccountError& error) {
  if (error.kind == cloud_account::CloudAccountError::Kind::unexpected_response) {
    // Each unexpected answer that passes through here also proves that the user reads only the
    // general text. It is an EXPECT because a fatal ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_EQ(describe(error), "Unerwartete Antwort vom Cloud-Dienst.");
    return std::string(kUnexpected) + error.detail;
  }
  return describe(error);
}

// The value of a successful read is thrown away, so one helper serves readers with different
// result types; tests that need the value call the reader directly.
template <typename T>
std::string outcome_text(const std::expected<T, cloud_account::CloudAccountError>& read) {
  return read ? std::string("ok") : text_of(read.error());
}

TEST(ShopStartAnswer, IsReadByStatusThenBody) {
  struct Case {
    int status;
    std::string body;
    std::string expected;  // "ok", a whole text, or a prefix ending in "…"
  };
  // A complete, valid success body. It is reused with status 503, to show that the status is
  // judged first, and with a trailing "x", to show that the text must end with the object.
  const std::string positive = R"({"ok":true,"loginUrl":"https://l","transactionId":"t"})";
  // A null transactionId counts as missing, but a number for loginUrl, an absent "ok" or a
  // repeated "ok" makes the whole answer malformed. Empty strings, unknown members and outer
  // spaces pass. When "ok" is false the detail is the reason, or the whole body if there is none.
  const Case cases[] = {
      {200, R"({"ok":true,"loginUrl":"https://l","transactionId":"t","more":1})", "ok"},
      {200, R"( {"ok":true,"loginUrl":"","transactionId":""} )", "ok"},
      {503, positive, "Shop-Anmeldung ist serverseitig nicht konfiguriert."},
      {200, R"({"ok":true,"loginUrl":"https://l","transactionId":null})",
       std::string(kUnexpected) + "response missing loginUrl/transactionId"},
      {200, R"({"loginUrl":"https://l","transactionId":"t"})",
       std::string(kUnexpected) + "malformed response: …"},
      {200, R"({"ok":false,"reason":"shop_offline"})", std::string(kUnexpected) + "shop_offline"},
      {404, R"({"ok":false})", std::string(kUnexpected) + R"({"ok":false})"},
      {404, "{}", std::string(kUnexpected) + "malformed response: …"},
      {404, "<html>", std::string(kUnexpected) + "malformed response: …"},
      {200, positive + "x", std::string(kUnexpected) + "malformed response: …"},
      {200, R"({"ok":true,"ok":true,"loginUrl":"https://l","transactionId":"t"})",
       std::string(kUnexpected) + "malformed response: …"},
      {200, R"({"ok":true,"loginUrl":5,"transactionId":"t"})",
       std::string(kUnexpected) + "malformed response: …"},
  };
  for (const Case& c : cases) {
    const std::string text = outcome_text(read_auth_start_answer(c.status, c.body));
    // The ellipsis takes three bytes in UTF-8, hence the size() - 3: what comes before it has to
    // match, and the parser's own wording after it is left open.
    if (c.expected.ends_with("…")) {
      EXPECT_TRUE(text.starts_with(c.expected.substr(0, c.expected.size() - 3)))
          << c.body << " → " << text;
      // A text that is no longer than the prefix would mean that the reader gave no cause.
      EXPECT_GT(text.size(), c.expected.size() - 3) << "the reader's complaint follows";
    } else {
      EXPECT_EQ(text, c.expected) << c.status << " " << c.body;
    }
  }
}

TEST(ShopSessionAnswer, NeedsEverySessionMemberAndKnowsItsShortcuts) {
  // The members without braces, so that a case can put "ok" in front of them and displayName
  // behind them.
  const std::string session =
      R"("accessToken":"a","refreshToken":"r","expiresIn":3600,"userId":"u","email":"e@x")";
  const std::string missing = std::string(kUnexpected) + "response missing session fields";
  // Both readers get the same status and body, and each has its own expected text, because they
  // differ in the statuses they treat specially.
  struct Case {
    int status;
    std::string body;
    std::string password_login;
    std::string ticket_exchange;
  };
  // Status 401 needs no body and has its own text in each reader. Status 503 means "not
  // configured" only for the password login; the ticket exchange reports its body like any other
  // refusal. expiresIn must be a JSON integer: 1.5 and "1" count as missing, not as malformed. An
  // empty reason is kept, so nothing follows the prefix.
  const Case cases[] = {
      {200, "{\"ok\":true," + session + "}", "ok", "ok"},
      {200, "{\"ok\":true," + session + ",\"displayName\":null}", "ok", "ok"},
      {401, "", "E-Mail oder Passwort ist falsch.", "Anmeldeticket ist ungültig oder abgelaufen."},
      {503, R"({"ok":false})", "Shop-Anmeldung ist serverseitig nicht konfiguriert.",
       std::string(kUnexpected) + R"({"ok":false})"},
      {200, R"({"ok":true,"accessToken":"a","expiresIn":1,"userId":"u","email":"e"})", missing,
       missing},
      {200,
       R"({"ok":true,"accessToken":"a","refreshToken":"r","expiresIn":1.5,"userId":"u","email":"e"})",
       missing, missing},
      {200,
       R"({"ok":true,"accessToken":"a","refreshToken":"r","expiresIn":"1","userId":"u","email":"e"})",
       missing, missing},
      {200, R"({"ok":false,"reason":""})", std::string(kUnexpected), std::string(kUnexpected)},
      {500, R"({"ok":false})", std::string(kUnexpected) + R"({"ok":false})",
       std::string(kUnexpected) + R"({"ok":false})"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome_text(read_password_login_answer(c.status, c.body)), c.password_login)
        << c.status << " " << c.body;
    EXPECT_EQ(outcome_text(read_ticket_exchange_answer(c.status, c.body)), c.ticket_exchange)
        << c.status << " " << c.body;
  }
  const auto html = read_password_login_answer(500, "<html></html>");
  // The next line reads the error, which exists only if the read failed.
  ASSERT_FALSE(html);
  EXPECT_TRUE(text_of(html.error()).starts_with(std::string(kUnexpected) + "malformed response: "));
  // A display name may be absent or null, as in the cases above; when it is given it has to reach
  // the result unchanged.
  const auto named = read_password_login_answer(
      200, "{\"ok\":true," + session + R"(,"displayName":"Laden Alice"})");
  ASSERT_TRUE(named);
  EXPECT_EQ(named->access_token.view(), "a");
  EXPECT_EQ(named->display_name, "Laden Alice");
}

TEST(ShopAuthStatusAnswer, PassesTheFlagsOnAndRefusesByStatus) {
  const auto read = read_auth_status_answer(
      200, R"({"customerAccountApiConfigured":true,"adminApiConfigured":false,"x":1})");
  ASSERT_TRUE(read);
  // storeDomain was not in the answer and is passed on as null, while the unknown member "x" is
  // dropped.
  EXPECT_EQ(
      auth_status_json(*read).dump(),
      R"({"storeDomain":null,"customerAccountApiConfigured":true,"adminApiConfigured":false})");
  // Unlike storeDomain, both flags are required: leaving out adminApiConfigured makes the answer
  // malformed.
  EXPECT_TRUE(outcome_text(read_auth_status_answer(200, R"({"customerAccountApiConfigured":true})"))
                  .starts_with(std::string(kUnexpected) + "malformed response: "));
  EXPECT_TRUE(outcome_text(read_auth_status_answer(200, ""))
                  .starts_with(std::string(kUnexpected) + "malformed response: "));
  // With a status other than 200 the body is taken as it stands and not parsed, even when it is
  // empty. 503 has no text of its own here, unlike in the start and password readers.
  EXPECT_EQ(outcome_text(read_auth_status_answer(503, "upstream")),
            std::string(kUnexpected) + "upstream");
  EXPECT_EQ(outcome_text(read_auth_status_answer(500, "")), std::string(kUnexpected));
}

TEST(AuthReturnLink, IsPickedByExactHostAndPathAndReadAsAForm) {
  struct Case {
    std::string url;
    std::optional<Json> payload;  // none: not a return link
  };
  const Json both_null = Json::parse(R"({"ticket":null,"error":null})");
  // The scheme matches in any case, but host and path must be exact, so "AUTH", "Complete" and a
  // trailing slash are no return link. User, port and fragment are ignored. The query is read as a
  // form: "a%2Bb+c%C3%BC" becomes "a+b cü", the last of two tickets wins, names keep their case,
  // and "error" without a value is empty, not null.
  const Case cases[] = {
      {"mirevast://auth/complete?ticket=abc", Json::parse(R"({"ticket":"abc","error":null})")},
      {"mirevast://auth/complete?ticket=t&error=e", Json::parse(R"({"ticket":"t","error":"e"})")},
      {"mirevast://auth/complete?ticket=a%2Bb+c&ticket=T2&error=",
       Json::parse(R"({"ticket":"T2","error":""})")},
      {"mirevast://auth/complete?ticket=a%2Bb+c%C3%BC",
       Json::parse(R"({"ticket":"a+b cü","error":null})")},
      {"mirevast://auth/complete?TICKET=x&error", Json::parse(R"({"ticket":null,"error":""})")},
      {"MIREVAST://auth/complete", both_null},
      {"mirevast://user:pw@auth:4711/complete?ticket=t#frag",
       Json::parse(R"({"ticket":"t","error":null})")},
      {"mirevast://auth/complete/?ticket=t", std::nullopt},
      {"mirevast://AUTH/complete?ticket=t", std::nullopt},
      {"mirevast://auth/Complete?ticket=t", std::nullopt},
      {"mirevast:auth/complete?ticket=t", std::nullopt},
      {"mirevast://other/complete?ticket=t", std::nullopt},
      {"https://auth/complete?ticket=t", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto link = read_auth_return_link(c.url);
    // Ends the test on a mismatch, since the check below dereferences the expected payload
    // whenever a link was read.
    ASSERT_EQ(link.has_value(), c.payload.has_value()) << c.url;
    if (link) {
      EXPECT_EQ(shop_auth_event_payload(*link), *c.payload) << c.url;
    }
  }
}

}  // namespace
}  // namespace mirevast::shop_sign_in
