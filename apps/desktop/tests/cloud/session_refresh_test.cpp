// The current session against the hosted backend and the real keyring: a session is renewed
// only within 30 seconds of its expiry, by one refresh however many callers find it due, and
// the entry goes only when the service refuses the token that is still stored.

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "cloud/hosted_client_fixture.hpp"

namespace mirevast::cloud {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kTokenPath = "/auth/v1/token";

class SessionRefresh : public HostedClientTest {
 protected:
  // Alice's session stored with an expiry `ahead` seconds from now; answers the stored one.
  CloudSession store_expiring_in(std::int64_t ahead) {
    // The sign-in stores a session with its real expiry; saving again replaces the entry with the
    // chosen one. Only the stored time changes, the tokens stay those the backend issued.
    CloudSession session = store_session_of(kAlice);
    session.expires_at = unix_now() + ahead;
    EXPECT_TRUE(save_cloud_session(*keyring, session));
    return session;
  }

  // Counts all requests to the token path in the log, including those a test sends itself. Tests
  // that spend a token first therefore clear the log before the call they measure.
  std::size_t refreshes() { return requests_to(kTokenPath).size(); }

  // The refresh token is spent at the service, as another device's refresh would spend it.
  void spend(const CloudSession& session) {
    // The new session is dropped, so the keyring is left holding a refresh token the service no
    // longer takes.
    ASSERT_TRUE(refresh_session(settings(), session.refresh_token.view()));
  }
};

TEST_F(SessionRefresh, ThirtyOneSecondsAheadSendsNothing) {
  // A second that ends between storing and asking makes the session due; then ask again.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // Read before the session is stored. If the second is still the same after the call, the
    // expiry was 31 seconds away the whole time; if not, it may have been 30, which is due.
    const std::int64_t started = unix_now();
    const CloudSession stored = store_expiring_in(31);
    auto current = current_cloud_session(*keyring, settings());
    if (unix_now() != started) {
      // The spoilt attempt may have sent a refresh, which must not count against the next one.
      backend.clear_requests();
      continue;
    }
    // Two questions in one: that there was no error, and that there is a session.
    ASSERT_TRUE(current && *current);
    EXPECT_EQ((*current)->access_token.view(), stored.access_token.view());
    EXPECT_TRUE(backend.requests().empty());
    return;
  }
  GTEST_SKIP() << "the clock ticked during every attempt";
}

TEST_F(SessionRefresh, ThirtySecondsAheadIsRefreshedOnceAndStored) {
  // One second less than in the test above: exactly 30 seconds ahead already counts as due.
  const CloudSession old = store_expiring_in(30);
  auto current = current_cloud_session(*keyring, settings());
  ASSERT_TRUE(current) << describe(current.error());
  ASSERT_TRUE(*current);
  ASSERT_EQ(refreshes(), 1u);
  const auto sent = requests_to(kTokenPath).front();
  EXPECT_EQ(sent.target, "/auth/v1/token?grant_type=refresh_token");
  // The refresh token in the body is the only proof of identity; the old access token is not sent
  // along.
  EXPECT_EQ(sent.headers.count("Authorization"), 0u);
  EXPECT_EQ(Json::parse(sent.body)["refresh_token"], old.refresh_token.view());

  EXPECT_NE((*current)->access_token.view(), old.access_token.view());
  // The refresh token changes too. The new one has to be stored, as the service refuses a spent
  // one.
  EXPECT_NE((*current)->refresh_token.view(), old.refresh_token.view());
  // A new expiry within the margin would make the very next call refresh again.
  EXPECT_GT((*current)->expires_at, unix_now() + kRefreshMargin);
  const auto stored = stored_session();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->access_token.view(), (*current)->access_token.view());
  EXPECT_EQ(stored->refresh_token.view(), (*current)->refresh_token.view());
  EXPECT_EQ(stored->user_id, alice_id);

  auto again = current_cloud_session(*keyring, settings());
  ASSERT_TRUE(again && *again);
  EXPECT_EQ(refreshes(), 1u) << "the renewed session is not due";
}

TEST_F(SessionRefresh, TenCallersAtOnceSpendTheRefreshTokenOnce) {
  // A minute past its expiry, so each of the ten callers that reads this entry finds it due.
  store_expiring_in(-60);
  // Sized before the threads start, and each thread writes only to its own index, so the vectors
  // need no lock.
  std::vector<std::string> tokens(10);
  std::vector<std::string> errors(10);
  {
    // The threads are joined when this vector is destroyed at the end of the block; the results
    // may be read only after that.
    std::vector<std::jthread> callers;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      callers.emplace_back([&, i] {
        auto current = current_cloud_session(*keyring, settings());
        if (!current) {
          errors[i] = describe(current.error());
        } else if (*current) {
          tokens[i] = std::string((*current)->access_token.view());
        }
      });
    }
  }
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    EXPECT_EQ(errors[i], "") << i;
    // A caller that got neither an error nor a session leaves both texts empty and is caught here.
    EXPECT_FALSE(tokens[i].empty()) << i;
  }
  // All ten hold the same access token, so the callers that did not refresh were given the result
  // of the one that did.
  EXPECT_EQ(std::set(tokens.begin(), tokens.end()).size(), 1u);
  EXPECT_EQ(refreshes(), 1u);
  const auto stored = stored_session();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->access_token.view(), tokens.front());
  // This sends a refresh of its own and so has to come after the count above.
  EXPECT_TRUE(refresh_session(settings(), stored->refresh_token.view()))
      << "the stored refresh token is the live one";
}

TEST_F(SessionRefresh, ARefusedRefreshDeletesTheEntry) {
  const CloudSession due = store_expiring_in(0);
  spend(due);
  backend.clear_requests();
  auto current = current_cloud_session(*keyring, settings());
  // A refusal is no error to the caller: the call succeeds and holds no session, the same as being
  // signed out.
  ASSERT_TRUE(current) << describe(current.error());
  EXPECT_FALSE(*current);
  EXPECT_EQ(refreshes(), 1u);
  EXPECT_FALSE(keyring->get(kCloudSessionEntry).value());
}

TEST_F(SessionRefresh, ARefusalKeepsASessionStoredWhileTheRefreshWasUnderWay) {
  const CloudSession due = store_expiring_in(0);
  spend(due);
  backend.clear_requests();
  // The first request to the token path is held for 1.5 seconds, which leaves time to replace the
  // entry before the refusal arrives.
  backend.add_fault({.method = "POST",
                     .path_prefix = std::string(kTokenPath),
                     .action = testing::FaultAction::delay,
                     .delay = 1500ms,
                     .times = 1});
  std::expected<std::optional<CloudSession>, SessionError> current;
  // Writes to the variable above, which may be read only after the join. Should an assertion end
  // the test early, the thread is joined before that variable goes.
  std::jthread caller([&] { current = current_cloud_session(*keyring, settings()); });
  // A sign-in as Bob lands while the refused refresh is on its way.
  for (int waited = 0; refreshes() == 0 && waited < 500; ++waited) {
    // Waits up to 500 times 10 ms, five seconds, for the request to show up. By then the caller
    // has already read Alice's session.
    std::this_thread::sleep_for(10ms);
  }
  ASSERT_EQ(refreshes(), 1u);
  const CloudSession bobs = store_session_of(kBob);
  caller.join();

  ASSERT_TRUE(current) << describe(current.error());
  ASSERT_TRUE(*current);
  // The refused token is no longer the stored one, so the caller is given Bob's session and his
  // entry is not deleted.
  EXPECT_EQ((*current)->email, kBob);
  const auto stored = stored_session();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->refresh_token.view(), bobs.refresh_token.view());
}

TEST_F(SessionRefresh, ABackendThatIsDownKeepsTheEntry) {
  const CloudSession due = store_expiring_in(0);
  CloudSettings down = settings();
  // Only the main address is changed; the stored session and its token are still good.
  down.supabase_url = kDownUrl;
  auto current = current_cloud_session(*keyring, down);
  // Unlike a refusal, an unreachable service says nothing about the token. The caller gets an
  // error, and the entry stays for a later try.
  ASSERT_FALSE(current);
  EXPECT_EQ(describe(current.error()),
            "Sitzung konnte nicht erneuert werden, Cloud nicht erreichbar. Bitte versuche es "
            "später erneut.");
  const auto stored = stored_session();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->refresh_token.view(), due.refresh_token.view());
}

}  // namespace
}  // namespace mirevast::cloud
