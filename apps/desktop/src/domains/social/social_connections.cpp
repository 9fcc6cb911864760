/*
 * Keeps a connection in two places that share no transaction, the secret store for the token and
 * the database for the row, so the order of steps decides what a failure leaves behind. Each token
 * is reached by a key computed from scope, platform and the row's account id, never by a stored
 * reference. Saving, deleting and reconciling therefore all start from a row or account id and
 * derive the key again. The first failing step ends the call with its error, except where a
 * leftover or unnameable token is only logged.
 */
#include "domains/social/social_connections.hpp"

#include "domains/settings/credentials.hpp"
#include "domains/shopify/connection_status.hpp"
#include "domains/social/social_access.hpp"
#include "domains/social/social_store.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::social {

namespace {

constexpr std::string_view kTarget = "mirevast::social";

// Computing the key can itself fail when the parts cannot name a secret. The settings error is
// then wrapped as a SocialError, so callers can pass it on or, as deletion does, tolerate it.
SocialResult<std::string> token_key(std::string_view scope, SocialPlatform platform,
                                    std::string_view account_id) {
  return from_result(
      settings::connection_secret_key(scope, platform_texts(platform).key_platform, account_id));
}

// The old token goes only when it was stored under another key; a failure leaves an unused
// entry behind, which is logged and does not undo the connection.
void remove_replaced_token(platform::SecretStore& store, std::string_view scope,
                           SocialPlatform platform, const std::optional<SocialConnection>& before,
                           std::string_view new_key) {
  if (!before) {
    return;
  }
  // Equal keys mean the same account was connected again, and removing that entry would delete the
  // token just stored. With a previous id "17" and a new id "42" the keys differ and the entry of
  // "17" goes; with "17" twice nothing is removed.
  auto old_key = token_key(scope, platform, before->account_id);
  if (!old_key || *old_key == new_key) {
    return;
  }
  if (auto removed = settings::remove_provider_api_key(store, *old_key); !removed) {
    logging::warn(kTarget, "the replaced account's token could not be removed",
                  {{"error", platform::describe(removed.error())}});
  }
}

}  // namespace

// The key comes from row.account_id, so scope and platform must be the ones the row was read with.
// A failing store is an error, while a missing entry is a success holding an empty optional.
SocialResult<std::optional<platform::SecretText>> load_social_token(runtime::AppState& state,
                                                                    std::string_view scope,
                                                                    SocialPlatform platform,
                                                                    const SocialConnection& row) {
  MIREVAST_TRY(platform::SecretStore* const store, secrets_of(state));
  MIREVAST_TRY(const std::string key, token_key(scope, platform, row.account_id));
  return from_result(settings::load_provider_api_key(*store, key));
}

SocialResult<SocialConnection> save_social_connection_checked(runtime::AppState& state,
                                                              std::string_view scope_at_start,
                                                              std::string_view scope_now,
                                                              const NewConnection& connection,
                                                              platform::SecretText token) {
  const PlatformTexts& texts = platform_texts(connection.platform);
  // Compared before the store or the database is touched, so a switched account leaves both as
  // they were.
  if (scope_at_start != scope_now) {
    return std::unexpected(social_error(ErrorKind::account_switched, connection.platform));
  }
  MIREVAST_TRY(platform::SecretStore* const store, secrets_of(state));
  MIREVAST_TRY(const std::string key,
               token_key(scope_at_start, connection.platform, connection.view.account_id));
  // Must be read before the upsert, which puts the new account id in the row; afterwards the old
  // id, and with it the old token's key, could no longer be found.
  MIREVAST_TRY(const auto before, with_database(state, [&](sqlite3* db) {
                 return load_social_connection(db, scope_at_start, texts.name);
               }));
  // If storing fails, the call ends here and the row still describes the earlier connection.
  MIREVAST_TRY(from_result(settings::store_provider_api_key(*store, key, token)));
  // The store has its entry now, so this plaintext copy is cleared before the database work
  // begins.
  token.wipe();
  const ConnectionFields fields{connection.view.account_id,
                                connection.account_name,
                                connection.view.avatar_url,
                                connection.view.follower_count,
                                "connected",
                                std::string(connection.oauth_scope)};
  MIREVAST_TRY(auto stored, with_database(state, [&](sqlite3* db) {
                 return upsert_social_connection(db, scope_at_start, texts.name, fields);
               }));
  // Runs only after the row names the new account. Had the upsert failed, the old row would still
  // stand and would still need the token under its own key.
  remove_replaced_token(*store, scope_at_start, connection.platform, before, key);
  return stored;
}

SocialResult<std::optional<std::int64_t>> delete_social_connection(runtime::AppState& state,
                                                                   std::string_view scope,
                                                                   SocialPlatform platform) {
  const std::string_view name = platform_texts(platform).name;
  MIREVAST_TRY(const auto row, with_database(state, [&](sqlite3* db) {
                 return load_social_connection(db, scope, name);
               }));
  // The row is the only source of the account id, so without it there is no key to look for.
  if (!row) {
    return std::nullopt;
  }
  MIREVAST_TRY(platform::SecretStore* const store, secrets_of(state));
  if (auto key = token_key(scope, platform, row->account_id); key) {
    // A failed removal returns before the row is deleted. The row keeps naming the token, so a
    // later attempt can still find and remove it.
    MIREVAST_TRY(from_result(settings::remove_provider_api_key(*store, *key)));
  } else {
    logging::warn(kTarget, "a connection whose account id names no token is removed without one");
  }
  MIREVAST_TRY(with_database(
      state, [&](sqlite3* db) { return delete_social_connection_row(db, scope, name); }));
  return row->id;
}

SocialResult<SocialConnection> reconcile_connection_status(runtime::AppState& state,
                                                           std::string_view scope,
                                                           SocialPlatform platform,
                                                           SocialConnection row) {
  // Only the token's presence matters here, so the secret is dropped as soon as that is noted. A
  // store that cannot be read ends the call instead of counting as a missing token.
  MIREVAST_TRY(auto token, load_social_token(state, scope, platform, row));
  const bool stored = token.has_value();
  token.reset();
  // The tag is a view into row.last_error, so the row must not be changed or moved before
  // compute_status has run.
  const std::optional<std::string_view> tag =
      row.last_error ? std::optional<std::string_view>(*row.last_error) : std::nullopt;
  const std::string_view status =
      shopify::connection_status_text(shopify::compute_status(stored, tag));
  if (status == row.status) {
    return row;
  }
  // The database is written first and the copy in hand changed after it, so a returned row never
  // shows a status that failed to be saved.
  MIREVAST_TRY(with_database(state, [&](sqlite3* db) {
    return set_social_connection_status(db, scope, platform_texts(platform).name, status);
  }));
  row.status = std::string(status);
  return row;
}

}  // namespace mirevast::social
