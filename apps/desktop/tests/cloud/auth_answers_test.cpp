// Reading the authentication service's answers: token answers become sessions, error bodies
// give their message, and a refusal is always the wrong-password text.

#include <gtest/gtest.h>

#include <limits>

#include "cloud/auth_client.hpp"

namespace mirevast::cloud {
namespace {

constexpr std::int64_t kNow = 1'700'000'000;
constexpr std::string_view kUser = R"("user":{"id":"u-1","email":"a@b.de"})";

std::string token_body(std::string_view members) {
  return "{" + std::string(members) + "}";
}

TEST(TokenAnswers, ReadAsSessions) {
  auto session = parse_token_response(
      200,
      token_body(R"("access_token":"at","refresh_token":"rt","expires_in":120,)" +
                 std::string(kUser)),
      kNow);
  ASSERT_TRUE(session) << session.error().detail;
  EXPECT_EQ(session->access_token.view(), "at");
  EXPECT_EQ(session->refresh_token.view(), "rt");
  EXPECT_EQ(session->expires_at, kNow + 120);
  EXPECT_EQ(session->user_id, "u-1");
  EXPECT_EQ(session->email, "a@b.de");

  struct Case {
    std::string body;
    std::int64_t expires_at;
    std::string email;
  };
  const Case cases[] = {
      {token_body(R"("access_token":"","refresh_token":"","user":{"id":"u"})"), kNow + 3600, ""},
      {token_body(
           R"("access_token":"a","refresh_token":"r","expires_in":0,"user":{"id":"u","email":null})"),
       kNow, ""},
      {token_body(
           R"("access_token":"a","refresh_token":"r","expires_in":9223372036854775807,"user":{"id":"u"})"),
       std::numeric_limits<std::int64_t>::max(), ""},
      {token_body(
           R"("access_token":"a","refresh_token":"r","expires_in":-9223372036854775807,"user":{"id":"u"},"expires_at":5)"),
       kNow - 9223372036854775807, ""},
  };
  for (const Case& c : cases) {
    auto read = parse_token_response(200, c.body, kNow);
    ASSERT_TRUE(read) << c.body << ": " << read.error().detail;
    EXPECT_EQ(read->expires_at, c.expires_at) << c.body;
    EXPECT_EQ(read->email, c.email) << c.body;
  }
}

TEST(TokenAnswers, RefusalsAndFaultsGiveTheirErrors) {
  struct Case {
    int status;
    std::string body;
    CloudAuthError::Kind kind;
    std::string detail;
  };
  const Case cases[] = {
      {400, R"({"error_description":"x"})", CloudAuthError::Kind::invalid_credentials, ""},
      {401, "not json", CloudAuthError::Kind::invalid_credentials, ""},
      {422, R"({"error_description":"Password is too weak","msg":"m"})",
       CloudAuthError::Kind::unexpected_response, "Password is too weak"},
      {500, "<html>", CloudAuthError::Kind::unexpected_response, "<html>"},
      {200, token_body(R"("refresh_token":"r",)" + std::string(kUser)),
       CloudAuthError::Kind::unexpected_response, "response missing access_token"},
      {200, token_body(R"("access_token":null,)" + std::string(kUser)),
       CloudAuthError::Kind::unexpected_response, "response missing access_token"},
      {200, token_body(R"("access_token":"a",)" + std::string(kUser)),
       CloudAuthError::Kind::unexpected_response, "response missing refresh_token"},
      {200, token_body(R"("access_token":"a","refresh_token":"r")"),
       CloudAuthError::Kind::unexpected_response, "response missing user"},
  };
  for (const Case& c : cases) {
    auto read = parse_token_response(c.status, c.body, kNow);
    ASSERT_FALSE(read) << c.body;
    EXPECT_EQ(read.error().kind, c.kind) << c.body;
    EXPECT_EQ(read.error().detail, c.detail) << c.body;
  }
  EXPECT_EQ(describe(CloudAuthError{CloudAuthError::Kind::invalid_credentials, {}}),
            "E-Mail oder Passwort ist falsch.");
}

TEST(TokenAnswers, MalformedAnswersNameTheFault) {
  for (std::string body :
       {token_body(R"("access_token":"a","refresh_token":"r","expires_in":3600.0,)" +
                   std::string(kUser)),
        token_body(R"("access_token":"a","refresh_token":"r","expires_in":3.6e3,)" +
                   std::string(kUser)),
        token_body(R"("access_token":"a","refresh_token":"r","user":{"email":"x"})"),
        token_body(R"("access_token":"a","access_token":"b","refresh_token":"r",)" +
                   std::string(kUser)),
        std::string("[1]"), std::string("{} trailing")}) {
    auto read = parse_token_response(200, body, kNow);
    ASSERT_FALSE(read) << body;
    EXPECT_TRUE(read.error().detail.starts_with("malformed response: ")) << read.error().detail;
  }
}

TEST(AuthErrorMessage, PrefersDescriptionThenMsgThenError) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"msg":"m","error":"e"})", "m"}, {R"({"error_description":"","msg":"m"})", ""},
      {R"({"error":"e"})", "e"},           {R"({"code":400})", R"({"code":400})"},
      {R"({"msg":5})", R"({"msg":5})"},    {"kaputt", "kaputt"},
  };
  for (const auto& [body, message] : cases) {
    EXPECT_EQ(auth_error_message(body), message) << body;
  }
}

}  // namespace
}  // namespace mirevast::cloud
