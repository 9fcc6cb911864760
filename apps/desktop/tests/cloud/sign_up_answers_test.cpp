// Reading the sign-up's answer: a session when the account can sign in at once, a wait for the
// address's confirmation when the answer carries no access token, a refusal from 400 up.

#include <gtest/gtest.h>

#include "cloud/sign_up.hpp"

namespace mirevast::cloud {
namespace {

using Kind = SignUpOutcome::Kind;

// A fixed time handed in as the current one, so an expiry can be compared exactly instead of
// within a tolerance.
constexpr std::int64_t kSignUpNow = 1'700'000'000;

TEST(SignUpAnswers, SortedByStatusAndAccessToken) {
  struct Case {
    int status;
    std::string body;
    Kind kind;
  };
  // The status is decisive from 400 up: the 400 row carries a complete session and is still
  // refused. Below that only the access token counts, so a body that is empty or not JSON means a
  // pending confirmation and no error, and a null token counts as none.
  const Case cases[] = {
      {200, R"({"id":"u-1","email":"a@b.de","confirmation_sent_at":"2024-01-01T00:00:00Z"})",
       Kind::confirmation_pending},
      {200, "not json", Kind::confirmation_pending},
      {200, "", Kind::confirmation_pending},
      {201, R"({"access_token":null,"user":{"id":"u-1"}})", Kind::confirmation_pending},
      {200, R"({"access_token":"at","refresh_token":"rt","user":{"id":"u-1"}})",
       Kind::session_issued},
      {200, R"({"access_token":"at"})", Kind::session_issued},
      {400, R"({"access_token":"at","refresh_token":"rt","user":{"id":"u-1"}})", Kind::refused},
      {500, "", Kind::refused},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(read_sign_up_answer(c.status, c.body, kSignUpNow).kind, c.kind) << c.status << c.body;
  }
}

TEST(SignUpAnswers, CarryTheSessionOrWhyItIsUnreadable) {
  // The lifetime is relative, so it is added to the time passed in: 60 gives 1'700'000'060. The
  // address comes from the nested user object.
  auto issued = read_sign_up_answer(200,
                                    R"({"access_token":"at","refresh_token":"rt","expires_in":60,)"
                                    R"("user":{"id":"u-1","email":"neu@b.de"}})",
                                    kSignUpNow);
  ASSERT_TRUE(issued.session);
  EXPECT_EQ(issued.session->access_token.view(), "at");
  EXPECT_EQ(issued.session->expires_at, kSignUpNow + 60);
  EXPECT_EQ(issued.session->email, "neu@b.de");

  // The kind and the session are settled separately. An access token alone is enough for
  // session_issued, as the table above shows, but the session also needs a refresh token, so here
  // it holds an error naming the missing field.
  auto partial =
      read_sign_up_answer(200, R"({"access_token":"at","user":{"id":"u-1"}})", kSignUpNow);
  ASSERT_FALSE(partial.session);
  EXPECT_EQ(partial.session.error(), (CloudAuthError{CloudAuthError::Kind::unexpected_response,
                                                     "response missing refresh_token"}));

  // A refusal keeps both forms, the parsed code and text and the body exactly as it came.
  auto refused =
      read_sign_up_answer(422, R"({"error_code":"weak_password","msg":"kurz"})", kSignUpNow);
  EXPECT_EQ(refused.error, (GoTrueError{"weak_password", "kurz"}));
  EXPECT_EQ(refused.body, R"({"error_code":"weak_password","msg":"kurz"})");
}

}  // namespace
}  // namespace mirevast::cloud
