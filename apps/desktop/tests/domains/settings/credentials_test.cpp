// Named secrets: entry names, the four-character hint, the key status and the connection keys.

#include <gtest/gtest.h>

#include "domains/settings/credentials.hpp"
#include "domains/settings/settings_error_commands.hpp"
#include "support/memory_secret_store.hpp"

namespace mirevast::settings {
namespace {

using platform::MemorySecretStore;
using platform::SecretText;

// Secrets go into an in-memory store through the provider helpers and are read back either through
// them or by raw entry name. Key status and hint are built on the same lookup, so a failing store
// shows up in both. Connection keys are made separately from a scope, a platform and an account,
// and become entry names by the same suffix rule as provider names.
TEST(Credentials, EveryNamedSecretLivesUnderItsNameAndTheSuffix) {
  MemorySecretStore store;
  ASSERT_TRUE(store_provider_api_key(store, "openai", SecretText("first")).has_value());
  ASSERT_TRUE(store_provider_api_key(store, "openai", SecretText("second")).has_value());
  EXPECT_EQ(store.entry_count(), 1u);

  auto raw = store.get("openai_api_key");
  // The outer value says the store could be read, the inner one that the entry exists; both must
  // hold before the text is used.
  ASSERT_TRUE(raw.has_value() && raw->has_value());
  EXPECT_EQ((*raw)->view(), "second");

  EXPECT_EQ(provider_key_entry("conn|tiktok|local|acct"), "conn|tiktok|local|acct_api_key");

  ASSERT_TRUE(remove_provider_api_key(store, "openai").has_value());
  // Removing a key that is already gone succeeds, so callers need not look first.
  ASSERT_TRUE(remove_provider_api_key(store, "openai").has_value());
  auto gone = load_provider_api_key(store, "openai");
  ASSERT_TRUE(gone.has_value());
  EXPECT_FALSE(gone->has_value());
}

TEST(Credentials, HintShowsTheLastFourWholeCharactersOfLongerKeysOnly) {
  struct Case {
    std::string secret;
    std::optional<std::string> hint;
  };
  // A hint needs at least five characters: "abcde" gives "bcde", while "abcd" would be shown whole
  // and gives none. Counting is by character, so the last four of the mixed key take 3 + 2 + 2 + 4
  // = 11 bytes and none is cut in half.
  const Case cases[] = {
      {"sk-proj-0123456789abcdefghijklmnopqrstuv", "stuv"},
      {"abcde", "bcde"},
      {"abcd", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"key-\xE2\x82\xAC\xC3\xBC\xC3\xB1\xF0\x9F\x98\x80",
       "\xE2\x82\xAC\xC3\xBC\xC3\xB1\xF0\x9F\x98\x80"},
      {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", std::nullopt},  // four characters, eight bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(secret_hint(c.secret), c.hint) << c.secret;
  }
}

TEST(Credentials, StatusReportsAFailingStoreAsNoKeyThatCouldNotBeRead) {
  MemorySecretStore store;
  // An entry that was never stored is no error: the last member stays empty, unlike in the failing
  // case below.
  EXPECT_EQ(provider_key_status(store, "openai"),
            (ProviderKeyStatus{"openai", false, std::nullopt, std::nullopt}));

  ASSERT_TRUE(store_provider_api_key(store, "openai", SecretText("sk-0123456789")).has_value());
  EXPECT_EQ(provider_key_status(store, "openai"),
            (ProviderKeyStatus{"openai", true, "6789", std::nullopt}));
  EXPECT_EQ(api_key_last4(store, "openai"), "6789");

  store.set_available(false);
  EXPECT_EQ(provider_key_status(store, "openai"),
            (ProviderKeyStatus{"openai", false, std::nullopt,
                               platform::CredentialStoreError::Kind::unavailable}));
  // The hint alone cannot tell a failing store from a missing key; only the status carries the
  // reason.
  EXPECT_EQ(api_key_last4(store, "openai"), std::nullopt);
}

TEST(Credentials, ConnectionKeysTrimTheAccountAndRefuseAmbiguousOnes) {
  auto key = connection_secret_key("local", ConnectionPlatform::tiktok, " acct-42 ");
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(*key, "conn|tiktok|local|acct-42");
  // The shop name is lower-cased as well as trimmed, so different spellings of one shop share a
  // key.
  EXPECT_EQ(connection_secret_key("cloud:org-1", ConnectionPlatform::shopify, "Shop.Example\t"),
            "conn|shopify|cloud:org-1|shop.example");
  EXPECT_NE(connection_secret_key("local", ConnectionPlatform::instagram, "a"),
            connection_secret_key("cloud:org-1", ConnectionPlatform::instagram, "a"));

  // A "|" inside the account would blur the borders between the key's parts. White space inside it
  // is refused too, including the no-break space, and so is an account of nothing but white space.
  // The literal is split because "b" is a hex digit and would otherwise be read as part of the
  // escape before it.
  for (std::string_view refused : {"", "   ", "a|b", "a b",
                                   "a\xC2\xA0"
                                   "b",
                                   "\xE2\x80\xA8"}) {
    auto result = connection_secret_key("local", ConnectionPlatform::tradingview, refused);
    ASSERT_FALSE(result.has_value()) << refused;
    EXPECT_EQ(to_failure(result.error()).message, "Ungültige Kennung des verbundenen Kontos.");
  }
}

}  // namespace
}  // namespace mirevast::settings
