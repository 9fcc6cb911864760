// The credential store's contract, on the in-memory store: a missing entry is a normal result,
// the platform limits are refused before anything is stored, and secrets are wiped.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/memory_secret_store.hpp"
#include "support/repeated_text.hpp"

namespace mirevast::platform {
namespace {

using StoreKind = CredentialStoreError::Kind;

using testing::repeat;

// Folds the two layers of get's result into one. A refused call is recorded as a test failure and
// then comes back as nullopt, just as a missing entry does, so a comparison with nullopt cannot
// hide an error. An entry with an empty secret comes back as "", not as nullopt.
std::optional<std::string> read(SecretStore& store, std::string_view entry) {
  auto value = store.get(entry);
  EXPECT_TRUE(value.has_value()) << describe(value.error());
  if (!value || !*value) {
    return std::nullopt;
  }
  return std::string((*value)->view());
}

// The source is 80 characters, so its bytes lie on the heap and old_bytes can look at them after
// take. That read depends on take leaving the string its allocation: it zeroes the bytes and
// empties the string, but must not free or hand over the buffer.
TEST(SecretText, TakeOverwritesTheSourceAndMovesHandOverTheBuffer) {
  std::string source = repeat("sk-secret-", 8);  // beyond the small-string buffer
  const char* old_bytes = source.data();
  const std::size_t old_size = source.size();

  SecretText secret = SecretText::take(source);
  EXPECT_TRUE(source.empty());
  EXPECT_TRUE(std::all_of(old_bytes, old_bytes + old_size, [](char c) { return c == '\0'; }));
  EXPECT_EQ(secret.view(), repeat("sk-secret-", 8));

  // The same address before and after the move proves the buffer changed hands. The source must
  // stay usable: c_str() then gives an empty string, not null.
  const char* buffer = secret.c_str();
  SecretText moved = std::move(secret);
  EXPECT_EQ(moved.c_str(), buffer);  // no second copy of the bytes
  EXPECT_TRUE(secret.empty());       // NOLINT(bugprone-use-after-move)
  EXPECT_STREQ(secret.c_str(), "");  // NOLINT(bugprone-use-after-move)

  moved.wipe();
  EXPECT_TRUE(moved.empty());
}

// The outer result says whether the store worked, the inner optional whether the entry exists.
// Removing what is not there succeeds too, so a caller need not look first.
TEST(MemorySecretStore, MissingEntriesAreNormalResults) {
  MemorySecretStore store;
  auto missing = store.get("openai_api_key");
  ASSERT_TRUE(missing.has_value());
  EXPECT_FALSE(missing->has_value());
  EXPECT_TRUE(store.remove("openai_api_key").has_value());
}

TEST(MemorySecretStore, SetReplacesAndRemoveDeletes) {
  MemorySecretStore store;
  ASSERT_TRUE(store.set("openai_api_key", SecretText("first")).has_value());
  ASSERT_TRUE(store.set("openai_api_key", SecretText("second")).has_value());
  // A count of 1 shows that the second set replaced the value and did not add another entry of
  // that name.
  EXPECT_EQ(store.entry_count(), 1u);
  EXPECT_EQ(read(store, "openai_api_key"), "second");

  // An empty secret is a stored value and must stay distinguishable from a missing entry.
  ASSERT_TRUE(store.set("empty_api_key", SecretText("")).has_value());
  EXPECT_EQ(read(store, "empty_api_key"), "");

  ASSERT_TRUE(store.remove("openai_api_key").has_value());
  EXPECT_EQ(read(store, "openai_api_key"), std::nullopt);
  EXPECT_TRUE(store.remove("openai_api_key").has_value());
}

TEST(MemorySecretStore, LimitsAreCountedInUtf16UnitsAndRefusedBeforeStoring) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // one character, two UTF-16 code units
  struct Case {
    std::string name;
    std::string entry;
    std::string secret;
    // Empty when set must succeed, otherwise the kind of error expected.
    std::optional<StoreKind> refused;
  };
  // The pairs tell UTF-16 units from characters and bytes: 257 emoji are 514 units, one over the
  // name limit of 513, and 640 emoji are exactly the 1280 units a secret may have, though they
  // take 2560 bytes.
  const Case cases[] = {
      {"longest name", std::string(513, 'n'), "s", std::nullopt},
      {"name one too long", std::string(514, 'n'), "s", StoreKind::too_long},
      {"name of surrogate pairs", repeat(emoji, 257), "s", StoreKind::too_long},
      {"longest secret", "k_api_key", std::string(1280, 's'), std::nullopt},
      {"secret one too long", "k_api_key", std::string(1281, 's'), StoreKind::too_long},
      {"longest secret of pairs", "k_api_key", repeat(emoji, 640), std::nullopt},
      {"secret of pairs one too long", "k_api_key", repeat(emoji, 640) + "s", StoreKind::too_long},
      {"name not UTF-8", "k\xFF_api_key", "s", StoreKind::invalid},
      {"secret not UTF-8", "k_api_key", "s\xC3", StoreKind::invalid},
  };
  // A new store for each case, seeded first, so that a refused write can be seen to have left the
  // earlier secret alone.
  for (const Case& c : cases) {
    MemorySecretStore store;
    ASSERT_TRUE(store.set("k_api_key", SecretText("earlier")).has_value());
    auto written = store.set(c.entry, SecretText(c.secret));
    if (!c.refused) {
      EXPECT_TRUE(written.has_value()) << c.name;
      EXPECT_EQ(read(store, c.entry), c.secret) << c.name;
      continue;
    }
    ASSERT_FALSE(written.has_value()) << c.name;
    EXPECT_EQ(written.error().kind, *c.refused) << c.name;
    EXPECT_EQ(read(store, "k_api_key"), "earlier") << c.name;  // the stored secret stays
  }
}

// An overlong name is an error for get and remove as well; answering "missing" or "removed" would
// hide that no such entry could ever have been written.
TEST(MemorySecretStore, NamesBeyondTheLimitAreRefusedOnEveryOperation) {
  MemorySecretStore store;
  const std::string name(514, 'n');
  auto got = store.get(name);
  auto removed = store.remove(name);
  ASSERT_FALSE(got.has_value());
  ASSERT_FALSE(removed.has_value());
  EXPECT_EQ(got.error().kind, StoreKind::too_long);
  EXPECT_EQ(removed.error().kind, StoreKind::too_long);
  EXPECT_EQ(got.error().description, "the entry name has 514 UTF-16 code units; the limit is 513");
}

// An unavailable store must answer get with an error and not with nullopt, or a caller would take
// the key for one never saved.
TEST(MemorySecretStore, AnUnavailableStoreFailsEveryOperationAndKeepsItsEntries) {
  MemorySecretStore store;
  ASSERT_TRUE(store.set("openai_api_key", SecretText("kept")).has_value());
  store.set_available(false);

  auto got = store.get("openai_api_key");
  auto written = store.set("openai_api_key", SecretText("other"));
  auto removed = store.remove("openai_api_key");
  ASSERT_FALSE(got.has_value());
  ASSERT_FALSE(written.has_value());
  ASSERT_FALSE(removed.has_value());
  EXPECT_EQ(got.error().kind, StoreKind::unavailable);
  EXPECT_EQ(written.error().kind, StoreKind::unavailable);
  EXPECT_EQ(removed.error().kind, StoreKind::unavailable);

  // Reading "kept" shows that neither the failed set nor the failed remove took effect later.
  store.set_available(true);
  EXPECT_EQ(read(store, "openai_api_key"), "kept");
}

}  // namespace
}  // namespace mirevast::platform
