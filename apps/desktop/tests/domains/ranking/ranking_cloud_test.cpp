// The ranking client's address and connection checks against the loopback backend: blank
// connection texts and an unencrypted address to another machine send nothing.

#include "domains/ranking/ranking_cloud.hpp"

#include <gtest/gtest.h>

#include "support/hosted/hosted_backend.hpp"
#include "support/hosted/research_functions.hpp"

namespace mirevast::ranking {
namespace {

// Each test calls the ranking fetch functions directly with settings it builds itself, then reads
// the backend's recorded requests to see what was sent. The constructor supplies a user and an
// access token, so the settings are the only part that varies between calls.
class RankingCloudTest : public ::testing::Test {
 protected:
  RankingCloudTest() {
    backend.add_user({.email = "rita@example.test", .password = "p"});
    token = backend.session_for("rita@example.test")["access_token"].get<std::string>();
  }

  cloud::CloudSettings settings(std::string functions_url) const {
    return {true, backend.url(), backend.publishable_key(), std::move(functions_url)};
  }

  testing::HostedBackend backend;
  // Must stay below backend, because members are built in declaration order and this initializer
  // uses it.
  std::shared_ptr<testing::ResearchFunctions> functions =
      testing::ResearchFunctions::serve(backend);
  std::string token;
};

TEST_F(RankingCloudTest, TrailingSlashesOfTheFunctionsAddressAreDropped) {
  // An address ending in /functions/v1/// must still give /functions/v1/mirevast-ranking/summary,
  // with one slash at the join.
  ASSERT_TRUE(fetch_ranking_summary(settings(backend.functions_url() + "///"), token));
  const auto sent = backend.requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].target, "/functions/v1/mirevast-ranking/summary");
}

TEST_F(RankingCloudTest, NothingIsSentWithoutAConnectionOrOverPlainHttpElsewhere) {
  cloud::CloudSettings blank_key = settings(backend.functions_url());
  // The key is made of spaces, so a check for emptiness alone would let it through.
  blank_key.supabase_anon_key = "  ";
  cloud::CloudSettings blank_url = settings(backend.functions_url());
  blank_url.supabase_url = "";
  EXPECT_EQ(fetch_ranking_summary(blank_key, token).error(),
            (RankingError{RankingError::Kind::not_configured, {}}));
  EXPECT_EQ(fetch_ranking_summary(blank_url, token).error(),
            (RankingError{RankingError::Kind::not_configured, {}}));
  const auto plain =
      fetch_ranking_me(settings("http://ranking.example.test/functions/v1"), token, "current");
  ASSERT_FALSE(plain);
  EXPECT_EQ(plain.error().kind, RankingError::Kind::unreachable);
  // The request list accumulates, so this one check covers all three calls above.
  EXPECT_TRUE(backend.requests().empty());
}

}  // namespace
}  // namespace mirevast::ranking
