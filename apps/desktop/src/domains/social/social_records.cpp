/*
 * Translates between the shapes of a social account: a database row becomes a SocialConnection,
 * and a connection or an account view becomes JSON. Reading can fail and reports the database
 * error, while writing JSON has no failure path of its own.
 */
#include "domains/social/social_records.hpp"

#include "base/try.hpp"

namespace mirevast::social {

// Each column is read by name into its field, and the first that fails ends the read, so a
// half-filled record is never returned. Whether a field uses the plain or the optional reader must
// match its type in SocialConnection.
std::expected<SocialConnection, db::DbError> read_social_connection_row(
    const db::TypedColumns& row) {
  SocialConnection read;
  MIREVAST_TRY(read.id, row.integer("id"));
  MIREVAST_TRY(read.organization_id, row.integer("organization_id"));
  MIREVAST_TRY(read.platform, row.text("platform"));
  MIREVAST_TRY(read.account_id, row.text("account_id"));
  MIREVAST_TRY(read.account_name, row.optional_text("account_name"));
  MIREVAST_TRY(read.account_avatar_url, row.optional_text("account_avatar_url"));
  MIREVAST_TRY(read.follower_count, row.optional_integer("follower_count"));
  MIREVAST_TRY(read.status, row.text("status"));
  MIREVAST_TRY(read.scope, row.text("scope"));
  MIREVAST_TRY(read.connected_at, row.text("connected_at"));
  MIREVAST_TRY(read.last_synced_at, row.optional_text("last_synced_at"));
  MIREVAST_TRY(read.last_error, row.optional_text("last_error"));
  return read;
}

// Optional fields go through or_null, so their keys are present even without a value. The token is
// no part of the record and so cannot appear here.
Json social_connection_json(const SocialConnection& connection) {
  return Json{{"id", connection.id},
              {"organizationId", connection.organization_id},
              {"platform", connection.platform},
              {"accountId", connection.account_id},
              {"accountName", or_null(connection.account_name)},
              {"accountAvatarUrl", or_null(connection.account_avatar_url)},
              {"followerCount", or_null(connection.follower_count)},
              {"status", connection.status},
              {"scope", connection.scope},
              {"connectedAt", connection.connected_at},
              {"lastSyncedAt", or_null(connection.last_synced_at)},
              {"lastError", or_null(connection.last_error)}};
}

// Only accountId is certain to hold text; a platform that gives no likes, for example, yields
// "likesCount": null.
Json social_account_json(const SocialAccountView& view) {
  return Json{{"accountId", view.account_id},
              {"username", or_null(view.username)},
              {"displayName", or_null(view.display_name)},
              {"avatarUrl", or_null(view.avatar_url)},
              {"followerCount", or_null(view.follower_count)},
              {"mediaCount", or_null(view.media_count)},
              {"likesCount", or_null(view.likes_count)}};
}

}  // namespace mirevast::social
