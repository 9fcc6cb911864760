// The stored form of the cloud session, and what reading a stored entry does with a bad one.

#include <gtest/gtest.h>

#include "cloud/cloud_session.hpp"
#include "cloud/session_store.hpp"
#include "support/memory_secret_store.hpp"

namespace mirevast::cloud {
namespace {

// The tokens and the user id are fixed, so tests differ only in the expiry and the email.
CloudSession session(std::int64_t expires_at, std::string email = "a@b.de") {
  CloudSession s;
  s.access_token = platform::SecretText("at");
  s.refresh_token = platform::SecretText("rt");
  s.expires_at = expires_at;
  s.user_id = "u-1";
  s.email = std::move(email);
  return s;
}

TEST(SessionText, IsCompactJsonInAFixedOrderAndReadsBack) {
  // The comparison is exact, so a changed key order or an added space fails here.
  EXPECT_EQ(
      session_text(session(17)).view(),
      R"({"access_token":"at","refresh_token":"rt","expires_at":17,"user_id":"u-1","email":"a@b.de"})");
  // An empty email is a valid value and survives the round trip; a null one is refused further
  // down.
  auto read = read_session_text(session_text(session(17, "")).view());
  ASSERT_TRUE(read);
  EXPECT_EQ(read->email, "");
  // Reading is looser than writing: the keys may come in any order, and the unknown "x" is passed
  // over.
  EXPECT_TRUE(read_session_text(
      R"({"x":1,"email":"e","user_id":"u","expires_at":5,"refresh_token":"r","access_token":"a"})"));
  // Refused are an empty text, missing fields, text that is not JSON, a null email, and an expiry
  // given as a string, as 5.0 or as a number beyond the signed 64-bit range.
  for (
      std::string_view text :
      {"", "{}", "not json",
       R"({"access_token":"a","refresh_token":"r","expires_at":5,"user_id":"u","email":null})",
       R"({"access_token":"a","refresh_token":"r","expires_at":"5","user_id":"u","email":""})",
       R"({"access_token":"a","refresh_token":"r","expires_at":5.0,"user_id":"u","email":""})",
       R"({"access_token":"a","refresh_token":"r","expires_at":18446744073709551615,"user_id":"u","email":""})"}) {
    EXPECT_FALSE(read_session_text(text)) << text;
  }
}

TEST(SessionStore, ABadEntryIsClearedByLoadingButNotByTheUserLookup) {
  platform::MemorySecretStore store;
  // Valid JSON, but without a single field of a session.
  ASSERT_TRUE(store.set(kCloudSessionEntry, platform::SecretText("{}")));
  // The lookup has to run before the load, since the load removes the entry. The check after it
  // shows that the lookup left the entry in place.
  EXPECT_EQ(stored_session_user_id(store), std::nullopt);
  ASSERT_TRUE(store.get(kCloudSessionEntry).value());
  auto loaded = load_cloud_session(store);
  // A bad entry is not reported as an error: the load succeeds, holds no session and clears the
  // entry.
  ASSERT_TRUE(loaded);
  EXPECT_FALSE(*loaded);
  EXPECT_FALSE(store.get(kCloudSessionEntry).value());
}

TEST(SessionStore, ASessionThatIsNotDueIsReturnedWithoutARequest) {
  platform::MemorySecretStore store;
  // Nothing listens there: an answer proves that no refresh was tried.
  const CloudSettings nowhere{true, "http://127.0.0.1:1", "sb_publishable_x", ""};
  ASSERT_TRUE(save_cloud_session(store, session(unix_now() + 31)));
  auto current = current_cloud_session(store, nowhere);
  ASSERT_TRUE(current);
  ASSERT_TRUE(*current);
  EXPECT_EQ((*current)->user_id, "u-1");
  EXPECT_EQ(stored_session_user_id(store), "u-1");

  // One second less makes the session due, so the refresh is tried and fails against the address
  // where nothing answers.
  ASSERT_TRUE(save_cloud_session(store, session(unix_now() + 30)));
  auto due = current_cloud_session(store, nowhere);
  ASSERT_FALSE(due);
  EXPECT_EQ(describe(due.error()),
            "Sitzung konnte nicht erneuert werden, Cloud nicht erreichbar. Bitte versuche es "
            "später erneut.");
  EXPECT_TRUE(store.get(kCloudSessionEntry).value());  // kept for the next try
}

TEST(SessionStore, WithoutACloudAddressNobodyIsSignedInAndTheEntryStays) {
  platform::MemorySecretStore store;
  // An hour ahead, so the session is not due and would be returned with a full connection. The
  // empty results below come from the blank settings alone.
  ASSERT_TRUE(save_cloud_session(store, session(unix_now() + 3600)));
  // The second has only a space for its address and the third an empty key. Either one is enough
  // to count as blank, and the functions address does not make up for it.
  for (const CloudSettings& blank :
       {CloudSettings{}, CloudSettings{true, " ", "sb_publishable_x", "http://127.0.0.1:1"},
        CloudSettings{true, "http://127.0.0.1:1", "", "http://127.0.0.1:1"}}) {
    auto current = current_cloud_session(store, blank);
    ASSERT_TRUE(current) << describe(current.error());
    EXPECT_FALSE(*current) << blank.supabase_url;
  }
  // Due, it is not refreshed either: there is nothing to ask.
  ASSERT_TRUE(save_cloud_session(store, session(unix_now())));
  auto due = current_cloud_session(store, CloudSettings{});
  ASSERT_TRUE(due) << describe(due.error());
  EXPECT_FALSE(*due);
  // The lookup takes no settings and reads only the store, so its answer also shows that the entry
  // was not deleted.
  EXPECT_EQ(stored_session_user_id(store), "u-1");
}

TEST(SessionStore, AFailingStoreIsTheCredentialError) {
  platform::MemorySecretStore store;
  // A store that cannot be read differs from a bad entry: loading reports an error instead of a
  // missing session.
  store.set_available(false);
  auto loaded = load_cloud_session(store);
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error().kind, SessionError::Kind::credential_store);
  // The user lookup has no way to report an error, so a failing store looks the same as nobody
  // signed in.
  EXPECT_EQ(stored_session_user_id(store), std::nullopt);
}

}  // namespace
}  // namespace mirevast::cloud
