// The scope of the current request: its forms, and its resolution from the stored session and
// the organisation the loopback hosted backend answers, over an encrypted live database and the
// real keyring.

#include "domains/account/account_scope.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "commands/to_failure.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/account/hosted_account_fixture.hpp"
#include "runtime/app_state.hpp"
#include "support/memory_secret_store.hpp"

namespace mirevast::account {
namespace {

// The tests climb from pure functions on scope texts, through a fixture with an in-memory secret
// store, to sessions against the loopback backend. outcome_text turns a scope or a refusal into
// one string, so a table can state either as its expected result. Reading and writing are resolved
// over the same situations, because they agree on the scope but may word a refusal differently.
constexpr std::string_view kNoUniqueOrganisation =
    "Keine eindeutige Organisation für dieses Konto gefunden.";
constexpr std::string_view kRefreshDown =
    "Sitzung konnte nicht erneuert werden, Cloud nicht erreichbar: Unerwartete Antwort vom "
    "Cloud-Dienst.";

// The form without advice to try again. It fits causes that waiting cannot change, and also the
// unreachable cloud, whose cause already ends with that advice.
std::string short_refusal(std::string_view cause) {
  return "Das Konto konnte nicht eindeutig bestimmt werden (" + std::string(cause) + ").";
}

// Expected only from the write scope, when reading the memberships fails with an error that may
// pass.
std::string long_refusal(std::string_view cause) {
  return "Das Konto konnte nicht eindeutig bestimmt werden (" + std::string(cause) +
         "). Bitte später erneut versuchen.";
}

// The comparison is exact, so the run of spaces after the dash belongs to the expected text.
std::string sign_in_check_refusal(std::string_view message) {
  return "Die Anmeldung konnte gerade nicht geprüft werden (" + std::string(message) +
         "). Es wurde nichts gespeichert —              bitte später erneut versuchen. Ihre "
         "Anmeldung bleibt bestehen.";
}

// The scope, or the refusal's message.
template <typename Resolved>
std::string outcome_text(const std::expected<Resolved, AccountError>& resolved) {
  // A success must convert to std::string. A refusal goes through to_failure, so the text compared
  // is the message a failed command would carry.
  if (resolved) {
    return *resolved;
  }
  return to_failure(resolved.error()).message;
}

// An expected text in which "…" stands for a part that varies (a transport error's wording).
void expect_text(const std::string& actual, std::string_view expected, std::string_view label) {
  // find() counts bytes and "…" takes three in UTF-8, so the tail starts after the size of the
  // whole character. Expected "ab…cd" accepts "ab12cd". Only the first gap is treated as one.
  const std::size_t gap = expected.find("…");
  if (gap == std::string_view::npos) {
    EXPECT_EQ(actual, expected) << label;
    return;
  }
  EXPECT_TRUE(actual.starts_with(expected.substr(0, gap)) &&
              actual.ends_with(expected.substr(gap + std::string_view("…").size())))
      << label << ": " << actual;
}

TEST(ScopeForTest, FormsOfTheOrganisationId) {
  struct Case {
    std::optional<std::string_view> id;
    std::string_view scope;
  };
  // Surrounding white space is dropped, and a blank id counts as no organisation: " 42\n" gives
  // "cloud:42", " \t" gives "local".
  for (const Case& c : {Case{std::nullopt, "local"}, Case{"", "local"}, Case{" \t", "local"},
                        Case{"42", "cloud:42"}, Case{" 42\n", "cloud:42"}}) {
    EXPECT_EQ(account::scope_for(c.id), c.scope);
  }
}

TEST(CheckOwnedScopeTest, RefusesEmptyAndUnattributed) {
  constexpr std::string_view kNoAccount =
      "Kein Konto bestimmt. Inhalte können ohne Konto nicht zugeordnet werden.";
  constexpr std::string_view kNobodys =
      "Diese Inhalte gehören zu keinem bekannten Konto. Sie bleiben getrennt, bis ihre Herkunft "
      "geklärt ist.";
  struct Case {
    std::string_view scope;
    std::string_view outcome;
  };
  // An accepted scope comes back trimmed. The reserved word is recognised after trimming but
  // case-sensitively, so "Unattributed" passes as an ordinary scope.
  for (const Case& c :
       {Case{" cloud:7 ", "cloud:7"}, Case{" local\t", "local"}, Case{"", kNoAccount},
        Case{" \n", kNoAccount}, Case{"unattributed", kNobodys}, Case{" unattributed ", kNobodys},
        Case{"Unattributed", "Unattributed"}}) {
    EXPECT_EQ(outcome_text(account::check_owned_scope(c.scope)), c.outcome) << c.scope;
  }
}

// ---- without the network: what the store and the settings alone decide ----

class LocalScopeTest : public ::testing::Test {
 protected:
  LocalScopeTest() {
    state.pool = std::shared_ptr<db::Pool>(&live.pool(), [](db::Pool*) {});
    // The fixture keeps its own pointer to the store, so a test can make it unavailable after the
    // state has received it.
    state.secrets = secrets;
    // A cloud address, so that the stored session is asked for.
    live.exec(
        "INSERT INTO settings (key, value) VALUES ('cloud_supabase_url', 'http://127.0.0.1:1'), "
        "('cloud_supabase_anon_key', 'sb_publishable_x')");
  }

  // Declared before the state, so that the pool outlives the state's non-owning pointer to it.
  testing::LiveDatabase live;
  std::shared_ptr<platform::MemorySecretStore> secrets =
      std::make_shared<platform::MemorySecretStore>();
  runtime::AppState state;
};

TEST_F(LocalScopeTest, AnUnreachableStoreIsNeverTakenForSignedOut) {
  // Falling back to "local" here would assign a signed-in user's content to the wrong account.
  // Reading passes on the store's message, while writing wraps it and adds that nothing was saved.
  secrets->set_available(false);
  EXPECT_EQ(outcome_text(account::session_account_scope(state)),
            platform::kCredentialUnreachableText);
  EXPECT_EQ(outcome_text(account::current_write_scope(state)),
            sign_in_check_refusal(platform::kCredentialUnreachableText));
}

TEST_F(LocalScopeTest, UnreadableSettingsAreTheDatabaseError) {
  // Settings that cannot be read must not look like settings without a cloud address, which would
  // resolve to "local".
  live.exec("DROP TABLE settings");
  EXPECT_EQ(outcome_text(account::session_account_scope(state)), commands::kDatabaseErrorText);
  EXPECT_EQ(outcome_text(account::current_write_scope(state)), commands::kDatabaseErrorText);
}

TEST(LookupAccountScopeTest, WithTheCloudSwitchedOffASessionIsNotAsked) {
  // Nothing listens there: asking would be refused.
  const cloud::CloudSettings off{false, "http://127.0.0.1:1", "sb_publishable_x", ""};
  // The session has an hour left, so it is not due for renewal, and the leading false in the
  // settings is what keeps the lookup local.
  const cloud::CloudSession session{platform::SecretText("a"), platform::SecretText("r"),
                                    cloud::unix_now() + 3600, "u-1", ""};
  auto lookup = account::lookup_account_scope(off, &session);
  ASSERT_TRUE(lookup) << describe(lookup.error());
  EXPECT_EQ(lookup->scope, "local");
  // The session names user "u-1", but a local result carries no user.
  EXPECT_EQ(lookup->user_id, std::nullopt);
}

// ---- against the loopback backend and the real keyring ----

using ScopeTest = HostedAccountTest;

TEST_F(ScopeTest, SignedInAsAMemberOfOneOrganisation) {
  sign_in(kOlga);
  // The read scope also returns the user id, which the write scope's text leaves out.
  auto lookup = account::current_read_scope(state);
  ASSERT_TRUE(lookup) << describe(lookup.error());
  EXPECT_EQ(lookup->scope, "cloud:o1");
  EXPECT_EQ(lookup->user_id, olga_id);
  EXPECT_EQ(outcome_text(account::current_write_scope(state)), "cloud:o1");
}

TEST_F(ScopeTest, OutcomesOfTheReadAndTheWriteScope) {
  struct Case {
    std::string_view situation;
    std::function<void()> arrange;
    std::string read;   // session_account_scope
    std::string write;  // current_write_scope
    // Tells whether the session entry is still in the keyring after resolving. A final refusal or
    // unreadable content removes it; a failure that may pass keeps it, so the user stays signed
    // in.
    bool entry_kept;
  };
  const std::vector<Case> cases = {
      {"signed out", [] {}, "local", "local", false},
      {"signed in", [&] { sign_in(kOlga); }, "cloud:o1", "cloud:o1", true},
      // Waiting changes nothing here: no "später".
      {"no membership", [&] { sign_in(kNina); }, short_refusal(kNoUniqueOrganisation),
       short_refusal(kNoUniqueOrganisation), true},
      {"two memberships", [&] { sign_in(kMax); }, short_refusal(kNoUniqueOrganisation),
       short_refusal(kNoUniqueOrganisation), true},
      {"membership read fails",
       [&] {
         // The fault covers the membership path only, so the session itself is good and just the
         // lookup fails.
         backend.add_fault(
             {.path_prefix = "/rest/v1/organization_members", .status = 500, .body = "kaputt"});
         sign_in(kOlga);
       },
       short_refusal("Unerwartete Antwort vom Cloud-Dienst."),
       long_refusal("Unerwartete Antwort vom Cloud-Dienst."), true},
      {"backend unreachable",
       [&] {
         sign_in(kOlga);
         // The session is stored while the settings still name the backend; then they move to a
         // port where nothing listens.
         point_settings_at("http://127.0.0.1:1");
       },
       short_refusal("Cloud nicht erreichbar. Bitte versuche es später erneut."),
       short_refusal("Cloud nicht erreichbar. Bitte versuche es später erneut."), true},
      {"no cloud address",
       [&] {
         sign_in(kOlga);
         // Without an address the account is local, yet the stored session stays for when one is
         // set again.
         point_settings_at("", "");
       },
       "local", "local", true},
      {"refresh refused",
       [&] {
         // invalid_grant is a final answer to the refresh token: the entry is dropped and the
         // account resolves to local instead of failing.
         backend.add_fault({.path_prefix = "/auth/v1/token",
                            .status = 400,
                            .body = R"({"error":"invalid_grant"})"});
         sign_in_due(kOlga);
       },
       "local", "local", false},
      {"refresh fails",
       [&] {
         // A 503 says nothing about the token, so the entry stays and both scopes refuse instead
         // of falling back to "local".
         backend.add_fault(
             {.path_prefix = "/auth/v1/token", .status = 503, .body = R"({"msg":"Wartung"})"});
         sign_in_due(kOlga);
       },
       std::string(kRefreshDown), sign_in_check_refusal(kRefreshDown), true},
      {"entry holds no session",
       [&] {
         // A fatal assertion returns only from this lambda, not from the test, so the loop below
         // would still go on to resolve.
         ASSERT_TRUE(keyring->set(cloud::kCloudSessionEntry, platform::SecretText("kein json")));
       },
       "local", "local", false},
  };
  // The two functions return different types; wrapped as text they can share one loop.
  const std::vector<std::pair<std::string_view, std::function<std::string()>>> resolvers = {
      {"read", [&] { return outcome_text(account::session_account_scope(state)); }},
      {"write", [&] { return outcome_text(account::current_write_scope(state)); }},
  };
  for (const Case& c : cases) {
    for (const auto& [resolver, resolve] : resolvers) {
      // The reset runs for each resolver and not just once per case, because resolving can itself
      // drop the entry. Writing must start from the same situation as reading did. Arranging comes
      // last, since it adds the faults, settings and session the case needs.
      backend.clear_faults();
      point_settings_at(backend.url());
      ASSERT_TRUE(keyring->remove(cloud::kCloudSessionEntry));
      c.arrange();
      const std::string label = std::string(c.situation) + ", " + std::string(resolver);
      expect_text(resolve(), resolver == "read" ? c.read : c.write, label);
      EXPECT_EQ(entry_present(), c.entry_kept) << label;
    }
  }
}

TEST_F(ScopeTest, ADueSessionIsRenewedOnceAndStoredBeforeTheLookup) {
  // The old session is kept to compare its refresh token with the stored one.
  const cloud::CloudSession due = sign_in_due(kOlga);
  EXPECT_EQ(outcome_text(account::session_account_scope(state)), "cloud:o1");
  EXPECT_EQ(outcome_text(account::current_write_scope(state)), "cloud:o1");
  // Two resolutions cause one renewal: the second finds the new session in the store and it is not
  // due.
  EXPECT_EQ(token_requests("refresh_token"), 1);
  const auto renewed = stored_session();
  ASSERT_TRUE(renewed);
  EXPECT_NE(renewed->refresh_token.view(), due.refresh_token.view());
  // More than a minute must be left, so the renewed session is not at once close to its end.
  EXPECT_GT(renewed->expires_at, cloud::unix_now() + 60);
  // Each membership request must carry the new access token, which shows that the renewal was
  // finished before the lookup.
  for (const auto& request : backend.requests()) {
    if (request.path() == "/rest/v1/organization_members") {
      EXPECT_EQ(request.header("Authorization"),
                "Bearer " + std::string(renewed->access_token.view()));
    }
  }
}

}  // namespace
}  // namespace mirevast::account
