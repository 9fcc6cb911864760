// The organisation lookup against the hosted backend: exactly one membership names the
// organisation, and the answer is kept for the same token for just under two minutes.

#include <gtest/gtest.h>

#include <chrono>

#include "cloud/hosted_client_fixture.hpp"
#include "cloud/organization.hpp"

namespace mirevast::cloud {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kMembersPath = "/rest/v1/organization_members";

class OrganizationLookup : public HostedClientTest {
 protected:
  // Each call signs in again and so brings a new token, which never hits the cache. A test that
  // wants a hit must keep one session and pass its token itself.
  std::expected<std::string, CloudError> resolve(const std::string& email) {
    const CloudSession session = store_session_of(email);
    return resolve_cloud_organization(session.access_token.view(), settings(), cache);
  }

  // The clock stands still until a test moves it. The cache below reads it through the captured
  // fixture each time it asks for the time, so no test has to sleep.
  std::chrono::steady_clock::time_point now{};
  OrganizationCache cache{[this] { return now; }};
};

TEST_F(OrganizationLookup, OneMembershipNamesTheOrganisation) {
  const CloudSession alice = store_session_of(kAlice);
  EXPECT_EQ(resolve_cloud_organization(alice.access_token.view(), settings(), cache), "org-a");
  const auto sent = requests_to(kMembersPath);
  ASSERT_EQ(sent.size(), 1u);
  // The query names no user; whose memberships come back is decided by the bearer token checked
  // below.
  EXPECT_EQ(sent[0].target, "/rest/v1/organization_members?select=organization_id");
  EXPECT_EQ(sent[0].header("Authorization"), "Bearer " + std::string(alice.access_token.view()));
  EXPECT_EQ(sent[0].header("apikey"), backend.publishable_key());
}

TEST_F(OrganizationLookup, NoneOrTwoMembershipsAreNoUniqueOrganisation) {
  auto none = resolve(kBob);
  ASSERT_FALSE(none);
  EXPECT_EQ(describe(none.error()), "Keine eindeutige Organisation für dieses Konto gefunden.");

  backend.add_organization("org-c", "Gamma AG");
  // Alice belongs to org-a already, so this second membership makes the answer two rows.
  backend.add_membership(alice_id, "org-c");
  auto two = resolve(kAlice);
  ASSERT_FALSE(two);
  EXPECT_EQ(describe(two.error()), "Keine eindeutige Organisation für dieses Konto gefunden.");
  // One request for Bob and one for Alice.
  EXPECT_EQ(requests_to(kMembersPath).size(), 2u) << "a failed lookup is not kept";
}

TEST_F(OrganizationLookup, ARepeatWithinTwoMinutesSendsNothing) {
  const CloudSession alice = store_session_of(kAlice);
  const auto token = alice.access_token.view();
  ASSERT_EQ(resolve_cloud_organization(token, settings(), cache), "org-a");
  // 119 seconds is still below the limit of 120, so the second lookup is answered from the cache
  // and the count stays at one.
  now += 119s;
  EXPECT_EQ(resolve_cloud_organization(token, settings(), cache), "org-a");
  EXPECT_EQ(requests_to(kMembersPath).size(), 1u);

  // The same user with a second sign-in: entries are kept by token, not by account.
  const CloudSession other = store_session_of(kAlice);
  EXPECT_EQ(resolve_cloud_organization(other.access_token.view(), settings(), cache), "org-a");
  EXPECT_EQ(requests_to(kMembersPath).size(), 2u) << "another token asks afresh";

  // 119 + 1 makes exactly 120 seconds for the first token's entry, which is where it ends.
  now += 1s;
  EXPECT_EQ(resolve_cloud_organization(token, settings(), cache), "org-a");
  EXPECT_EQ(requests_to(kMembersPath).size(), 3u) << "after two minutes the entry is gone";
}

TEST_F(OrganizationLookup, AnExpiredTokenIsTheBackendsAnswer) {
  // Set before the sign-in inside resolve, so that the token is already out of date when the
  // lookup uses it.
  backend.set_access_token_lifetime(0s);
  auto refused = resolve(kAlice);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, CloudError::Kind::unexpected_response);
  // The refusal's JSON body reaches the log text, which is why a brace follows the prefix.
  EXPECT_TRUE(log_text(refused.error()).starts_with("unexpected response: {"))
      << log_text(refused.error());
}

}  // namespace
}  // namespace mirevast::cloud
