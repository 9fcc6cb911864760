// The scope of the current request from the stored session, over an encrypted live database.

#include "domains/account/account_scope.hpp"

#include <gtest/gtest.h>

#include "commands/to_failure.hpp"

#include "runtime/app_state.hpp"
#include "support/live_database.hpp"
#include "support/memory_secret_store.hpp"

namespace mirevast::account {
namespace {

constexpr std::string_view kSession =
    R"({"access_token":"a","refresh_token":"r","expires_at":1,"user_id":"u-1","email":""})";

class AccountScopeTest : public ::testing::Test {
 protected:
  AccountScopeTest() {
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    state.secrets = secrets;
  }

  void store_session(std::string_view text) {
    ASSERT_TRUE(secrets->set("cloud_session", platform::SecretText(text)));
  }

  testing::LiveDatabase live;
  std::shared_ptr<platform::MemorySecretStore> secrets =
      std::make_shared<platform::MemorySecretStore>();
  runtime::AppState state;
};

TEST(ScopeForTest, FormsOfTheOrganisationId) {
  struct Case {
    std::optional<std::string_view> id;
    std::string_view scope;
  };
  for (const Case& c : {Case{std::nullopt, "local"}, Case{"", "local"}, Case{" \t", "local"},
                        Case{"42", "cloud:42"}, Case{" 42\n", "cloud:42"}}) {
    EXPECT_EQ(account::scope_for(c.id), c.scope);
  }
}

TEST(CheckOwnedScopeTest, RefusesEmptyAndUnattributed) {
  EXPECT_EQ(account::check_owned_scope(" cloud:7 ").value(), "cloud:7");
  EXPECT_EQ(to_failure(account::check_owned_scope(" ").error()).message,
            "Kein Konto bestimmt. Inhalte können ohne Konto nicht zugeordnet werden.");
  EXPECT_EQ(to_failure(account::check_owned_scope("unattributed").error()).message,
            "Diese Inhalte gehören zu keinem bekannten Konto. Sie bleiben getrennt, bis ihre "
            "Herkunft geklärt ist.");
}

TEST_F(AccountScopeTest, NoSessionIsLocal) {
  EXPECT_EQ(account::session_account_scope(state).value(), "local");
}

TEST_F(AccountScopeTest, IncompleteSessionsCountAsSignedOut) {
  for (
      std::string_view text :
      {std::string_view("not json"), std::string_view("{}"),
       std::string_view(
           R"({"access_token":"a","refresh_token":"r","expires_at":1,"user_id":"u","email":null})"),
       std::string_view(
           R"({"access_token":"a","refresh_token":"r","expires_at":"1","user_id":"u","email":""})")}) {
    store_session(text);
    EXPECT_EQ(account::session_account_scope(state).value(), "local") << text;
    EXPECT_EQ(account::stored_session_user(state).value(), std::nullopt) << text;
  }
}

TEST_F(AccountScopeTest, StoredSessionIsNeverTakenForLocal) {
  store_session(kSession);
  EXPECT_EQ(account::stored_session_user(state).value(), "u-1");
  EXPECT_EQ(to_failure(account::session_account_scope(state).error()).message,
            "Das Konto konnte nicht eindeutig bestimmt werden (Cloud-Verbindung ist nicht "
            "konfiguriert.).");
}

TEST_F(AccountScopeTest, UnreachableStoreIsTheCredentialError) {
  secrets->set_available(false);
  EXPECT_EQ(to_failure(account::session_account_scope(state).error()).message,
            commands::kCredentialErrorText);
}

}  // namespace
}  // namespace mirevast::account
