/*
 * Turns a scope and an integration id into a credential name and passes that name to the settings
 * credential functions to read, store or delete the secret. If the name cannot be built, each
 * operation returns that error before it touches the store.
 */
#include "domains/tradingview/connection_secret.hpp"

#include "base/try.hpp"
#include "domains/settings/credentials.hpp"

namespace mirevast::tradingview {

namespace {

// Reading and deleting reach a stored secret only when given the same scope and id as the store
// call, because the entry's name is derived afresh each time.
TvResult<std::string> secret_name(std::string_view scope, std::string_view integration_id) {
  return from_result(settings::connection_secret_key(
      scope, settings::ConnectionPlatform::tradingview, integration_id));
}

}  // namespace

TvResult<std::optional<platform::SecretText>> read_connection_secret(
    platform::SecretStore& store, std::string_view scope, std::string_view integration_id) {
  MIREVAST_TRY(const std::string name, secret_name(scope, integration_id));
  return from_result(settings::load_provider_api_key(store, name));
}

TvResult<void> store_connection_secret(platform::SecretStore& store, std::string_view scope,
                                       std::string_view integration_id,
                                       const platform::SecretText& secret) {
  MIREVAST_TRY(const std::string name, secret_name(scope, integration_id));
  return from_result(settings::store_provider_api_key(store, name, secret));
}

TvResult<void> delete_connection_secret(platform::SecretStore& store, std::string_view scope,
                                        std::string_view integration_id) {
  MIREVAST_TRY(const std::string name, secret_name(scope, integration_id));
  return from_result(settings::remove_provider_api_key(store, name));
}

}  // namespace mirevast::tradingview
