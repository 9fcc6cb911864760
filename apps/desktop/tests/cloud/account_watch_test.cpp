// The store's eye on the cloud session: every change of whose session it holds is told once,
// whatever made it, and nothing else is.

#include "cloud/account_watch.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cloud/session_store.hpp"
#include "support/memory_secret_store.hpp"

namespace mirevast::cloud {
namespace {

// The first secret is the same in all sessions, so a save with "r2" for the same user changes what
// is stored but not whose session it is.
CloudSession session_of(std::string user_id, std::string email, std::string refresh = "r1") {
  return CloudSession{platform::SecretText("a1"), platform::SecretText(refresh), unix_now() + 3600,
                      std::move(user_id), std::move(email)};
}

TEST(AccountWatch, TellsEveryChangeOfTheSignedInAccountOnce) {
  const auto inner = std::make_shared<platform::MemorySecretStore>();
  int told = 0;
  // The callback holds told by reference, so told is declared before the store and outlives it.
  const auto store = watch_signed_in_account(inner, [&] { ++told; });
  // The steps share one store and build on each other, so their order matters: the second sign-out
  // is silent only because the first left no session. An ASSERT that fails inside a step leaves
  // that lambda alone, and the later steps still run.
  const struct {
    const char* step;
    std::function<void()> act;
    int told;
  } steps[] = {
      {"sign-in", [&] { ASSERT_TRUE(save_cloud_session(*store, session_of("u1", "a@x.de"))); }, 1},
      {"refresh of the same account",
       [&] { ASSERT_TRUE(save_cloud_session(*store, session_of("u1", "a@x.de", "r2"))); }, 0},
      {"another account", [&] { ASSERT_TRUE(save_cloud_session(*store, session_of("u2", ""))); },
       1},
      {"another secret",
       [&] { ASSERT_TRUE(store->set("openai_api_key", platform::SecretText("k"))); }, 0},
      {"sign-out", [&] { ASSERT_TRUE(delete_cloud_session(*store)); }, 1},
      {"sign-out again", [&] { ASSERT_TRUE(delete_cloud_session(*store)); }, 0},
      {"an unreadable entry cleared",
       [&] {
         // Written underneath, past the watch, so this line itself tells nothing. Loading through
         // the watch then succeeds in spite of the unreadable text, and as nobody was signed in
         // before or after, there is no change to tell.
         ASSERT_TRUE(inner->set(kCloudSessionEntry, platform::SecretText("kein json")));
         ASSERT_TRUE(load_cloud_session(*store));
       },
       0},
  };
  for (const auto& step : steps) {
    // Counting afresh for each step also catches a change told twice.
    told = 0;
    step.act();
    EXPECT_EQ(told, step.told) << step.step;
  }
  // The store underneath holds what was written through the watch.
  ASSERT_TRUE(save_cloud_session(*store, session_of("u3", "c@x.de")));
  // Read from the inner store, so a session kept only by the watch would fail here.
  EXPECT_EQ(stored_session_user_id(*inner), "u3");
}

}  // namespace
}  // namespace mirevast::cloud
