// The password sign-in as it reaches the hosted backend: one token request with the
// publishable key and no bearer, whatever trailing slashes the address carries.

#include <gtest/gtest.h>

#include "cloud/auth_client.hpp"
#include "cloud/hosted_client_fixture.hpp"

namespace mirevast::cloud {
namespace {

using AuthClientHosted = HostedClientTest;

TEST_F(AuthClientHosted, AWrongPasswordIsTheCredentialsRefusal) {
  auto refused = sign_in_with_password(settings(), kAlice, "passwort-bob");
  ASSERT_FALSE(refused);
  EXPECT_EQ(describe(refused.error()), "E-Mail oder Passwort ist falsch.");
  auto unknown = sign_in_with_password(settings(), "nobody@example.test", kAlicePassword);
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error().kind, CloudAuthError::Kind::invalid_credentials);
}

TEST_F(AuthClientHosted, TheTokenRequestCarriesTheKeyAndNoBearerUnderAnySlashes) {
  for (const std::string& address : {backend.url(), backend.url() + "/", backend.url() + "//"}) {
    backend.clear_requests();
    CloudSettings at = settings();
    at.supabase_url = address;
    auto session = sign_in_with_password(at, kAlice, kAlicePassword);
    ASSERT_TRUE(session) << address << ": " << describe(session.error());
    EXPECT_EQ(session->user_id, alice_id);
    EXPECT_EQ(session->email, kAlice);
    EXPECT_GT(session->expires_at, unix_now());

    const auto sent = backend.requests();
    ASSERT_EQ(sent.size(), 1u) << address;
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].target, "/auth/v1/token?grant_type=password") << address;
    EXPECT_EQ(sent[0].header("apikey"), backend.publishable_key());
    EXPECT_EQ(sent[0].headers.count("Authorization"), 0u);
    EXPECT_EQ(sent[0].header("Content-Type"), "application/json");
    EXPECT_EQ(Json::parse(sent[0].body),
              Json::parse(R"({"email":"alice@example.test","password":"passwort-alice"})"));
  }
}

TEST_F(AuthClientHosted, ABackendThatIsDownIsUnreachable) {
  CloudSettings down = settings();
  down.supabase_url = kDownUrl;
  auto failed = sign_in_with_password(down, kAlice, kAlicePassword);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind, CloudAuthError::Kind::unreachable);
  EXPECT_EQ(describe(failed.error()), "Cloud nicht erreichbar. Bitte versuche es später erneut.");
  EXPECT_FALSE(failed.error().detail.empty());  // what the transport said, for the log
}

}  // namespace
}  // namespace mirevast::cloud
