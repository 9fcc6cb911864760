#pragma once
// The named secrets of the credential store: every secret's entry is its name followed by
// "_api_key" (a model provider's key, a service's token, a connected account's token), and the
// provider key status that the settings page shows instead of the key itself.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "ai_diru/provider.hpp"
#include "domains/settings/settings_error.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::settings {

inline constexpr std::string_view kEntrySuffix = "_api_key";

// The entry name of a named secret.
std::string provider_key_entry(std::string_view secret_name);

// The secret; none when no entry exists.
platform::StoreResult<std::optional<platform::SecretText>> load_provider_api_key(
    platform::SecretStore& store, std::string_view secret_name);
// The key a model provider is called with: empty for one that needs none, none when it needs
// one and the store holds none.
platform::StoreResult<std::optional<platform::SecretText>> provider_call_key(
    platform::SecretStore& store, const ai::AiProvider& provider);
platform::StoreResult<void> store_provider_api_key(platform::SecretStore& store,
                                                   std::string_view secret_name,
                                                   const platform::SecretText& secret);
// A missing entry counts as removed.
platform::StoreResult<void> remove_provider_api_key(platform::SecretStore& store,
                                                    std::string_view secret_name);

// The hint that a key is stored: its last four characters when it has more than four; none for
// a shorter key, which the hint would give away whole.
std::optional<std::string> secret_hint(std::string_view secret);
// secret_hint of the stored key; none as well when there is no entry or the store fails.
std::optional<std::string> api_key_last4(platform::SecretStore& store,
                                         std::string_view secret_name);

struct ProviderKeyStatus {
  std::string provider;
  bool configured = false;
  std::optional<std::string> last4;
  // How the store failed when it could not be read; the page says so instead of "no key".
  std::optional<platform::CredentialStoreError::Kind> unreadable;

  bool operator==(const ProviderKeyStatus&) const = default;
};

// Never fails: a store that cannot be read shows as no key with the reason, so the settings page
// still opens.
ProviderKeyStatus provider_key_status(platform::SecretStore& store, std::string_view provider);

// The platforms whose connected accounts keep a token in the store.
enum class ConnectionPlatform { shopify, instagram, tiktok, tradingview };

std::string_view connection_platform_name(ConnectionPlatform platform);

// "conn|<platform>|<scope>|<account id>", the secret name of a connected account's token, the id
// trimmed and lower-cased; keys of different account scopes never collide. Refuses an account id
// that is empty after trimming or holds "|" or white space. Touches no store.
std::expected<std::string, SettingsError> connection_secret_key(std::string_view scope,
                                                                ConnectionPlatform platform,
                                                                std::string_view account_id);

}  // namespace mirevast::settings
