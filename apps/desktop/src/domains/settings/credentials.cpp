#include "domains/settings/credentials.hpp"

#include <fmt/format.h>

#include "base/unicode_case.hpp"
#include "base/unicode_space.hpp"

namespace mirevast::settings {

namespace {

constexpr std::size_t kHintLength = 4;

bool is_continuation_byte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Where the last four whole characters begin; none when the text has no more than four.
std::optional<std::size_t> hint_start(std::string_view utf8) {
  std::size_t seen = 0;
  for (std::size_t i = utf8.size(); i > 0; --i) {
    if (!is_continuation_byte(utf8[i - 1]) && ++seen == kHintLength) {
      return i - 1 > 0 ? std::optional<std::size_t>(i - 1) : std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

std::string provider_key_entry(std::string_view secret_name) {
  return fmt::format("{}{}", secret_name, kEntrySuffix);
}

platform::StoreResult<std::optional<platform::SecretText>> load_provider_api_key(
    platform::SecretStore& store, std::string_view secret_name) {
  return store.get(provider_key_entry(secret_name));
}

platform::StoreResult<std::optional<platform::SecretText>> provider_call_key(
    platform::SecretStore& store, const ai::AiProvider& provider) {
  if (!provider.requires_api_key()) {
    return platform::SecretText{};
  }
  return load_provider_api_key(store, provider.id());
}

platform::StoreResult<void> store_provider_api_key(platform::SecretStore& store,
                                                   std::string_view secret_name,
                                                   const platform::SecretText& secret) {
  return store.set(provider_key_entry(secret_name), secret);
}

platform::StoreResult<void> remove_provider_api_key(platform::SecretStore& store,
                                                    std::string_view secret_name) {
  return store.remove(provider_key_entry(secret_name));
}

std::optional<std::string> secret_hint(std::string_view secret) {
  auto start = hint_start(secret);
  if (!start) {
    return std::nullopt;
  }
  return std::string(secret.substr(*start));
}

std::optional<std::string> api_key_last4(platform::SecretStore& store,
                                         std::string_view secret_name) {
  auto key = load_provider_api_key(store, secret_name);
  if (!key || !*key) {
    return std::nullopt;
  }
  return secret_hint((*key)->view());
}

ProviderKeyStatus provider_key_status(platform::SecretStore& store, std::string_view provider) {
  ProviderKeyStatus status{std::string(provider), false, std::nullopt, std::nullopt};
  auto key = load_provider_api_key(store, provider);  // wiped when it goes
  if (!key) {
    status.unreadable = key.error().kind;
  } else if (*key) {
    status.configured = true;
    status.last4 = secret_hint((*key)->view());
  }
  return status;
}

std::string_view connection_platform_name(ConnectionPlatform platform) {
  switch (platform) {
    case ConnectionPlatform::shopify:
      return "shopify";
    case ConnectionPlatform::instagram:
      return "instagram";
    case ConnectionPlatform::tiktok:
      return "tiktok";
    case ConnectionPlatform::tradingview:
      return "tradingview";
  }
  return "";
}

std::expected<std::string, SettingsError> connection_secret_key(std::string_view scope,
                                                                ConnectionPlatform platform,
                                                                std::string_view account_id) {
  std::string_view id = base::trim_white_space(account_id);
  if (id.empty() || id.find('|') != std::string_view::npos || base::contains_white_space(id)) {
    return std::unexpected(
        SettingsError{SettingsError::Kind::invalid_account_id, std::string(account_id)});
  }
  // One account, one key, however the platform happens to write the id's letters.
  return fmt::format("conn|{}|{}|{}", connection_platform_name(platform), scope,
                     base::to_lower(id));
}

}  // namespace mirevast::settings
