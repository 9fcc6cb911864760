#pragma once
// The secret of the account's integration at the relay, kept in the credential store under the
// connected-account key of its scope and integration id ("conn|tradingview|<scope>|<id>"), and
// nowhere else.

#include <optional>
#include <string_view>

#include "domains/tradingview/tradingview_error.hpp"
#include "platform/secret_store.hpp"

namespace mirevast::tradingview {

// None when no secret is stored.
TvResult<std::optional<platform::SecretText>> read_connection_secret(
    platform::SecretStore& store, std::string_view scope, std::string_view integration_id);
TvResult<void> store_connection_secret(platform::SecretStore& store, std::string_view scope,
                                       std::string_view integration_id,
                                       const platform::SecretText& secret);
// A missing entry counts as deleted.
TvResult<void> delete_connection_secret(platform::SecretStore& store, std::string_view scope,
                                        std::string_view integration_id);

}  // namespace mirevast::tradingview
