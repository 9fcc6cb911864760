#pragma once
// A connection together with its token: the token under the connected-account key of its
// scope, platform and account id ("conn|instagram|<scope>|<id>"), written before the row and
// removed before the row; the status brought in line with the facts on every query.

#include <cstdint>
#include <optional>
#include <string_view>

#include "domains/social/social_error.hpp"
#include "domains/social/social_platform.hpp"
#include "domains/social/social_records.hpp"
#include "platform/secret_text.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::social {

// The stored token of the row's account; none when the store has no entry.
SocialResult<std::optional<platform::SecretText>> load_social_token(runtime::AppState& state,
                                                                    std::string_view scope,
                                                                    SocialPlatform platform,
                                                                    const SocialConnection& row);

struct NewConnection {
  SocialPlatform platform;
  SocialAccountView view;
  std::optional<std::string> account_name;
  std::string_view oauth_scope;
};

// Refuses when the account changed since the flow began; stores the token under the scope the
// flow began with, then the row (status "connected"). A token left under another account id of
// the same row is removed afterwards, since nothing would reach it again.
SocialResult<SocialConnection> save_social_connection_checked(runtime::AppState& state,
                                                              std::string_view scope_at_start,
                                                              std::string_view scope_now,
                                                              const NewConnection& connection,
                                                              platform::SecretText token);

// The id of the removed row; none when there was none (the store is then not touched). A row
// whose account id cannot name a key has no token to remove and is deleted all the same.
SocialResult<std::optional<std::int64_t>> delete_social_connection(runtime::AppState& state,
                                                                   std::string_view scope,
                                                                   SocialPlatform platform);

// The row with the status compute_status gives; written only when it changed.
SocialResult<SocialConnection> reconcile_connection_status(runtime::AppState& state,
                                                           std::string_view scope,
                                                           SocialPlatform platform,
                                                           SocialConnection row);

}  // namespace mirevast::social
