#pragma once
// The local record of a connected Instagram or TikTok account (one row of social_connections
// per platform and account scope; its token lives in the credential store), and the account as
// the connect and refresh commands answer it.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>

#include "base/json.hpp"
#include "db/db_error.hpp"
#include "db/typed_columns.hpp"

namespace mirevast::social {

struct SocialConnection {
  std::int64_t id = 0;
  std::int64_t organization_id = 0;
  std::string platform;
  std::string account_id;
  std::optional<std::string> account_name;
  std::optional<std::string> account_avatar_url;
  std::optional<std::int64_t> follower_count;
  std::string status;
  std::string scope;  // the OAuth scopes asked for; the owner is the row's account_scope
  std::string connected_at;
  std::optional<std::string> last_synced_at;
  std::optional<std::string> last_error;
};

// By column name; a missing column or a NULL where a value is needed fails the read.
std::expected<SocialConnection, db::DbError> read_social_connection_row(
    const db::TypedColumns& row);

// {"id", "organizationId", "platform", "accountId", "accountName", "accountAvatarUrl",
// "followerCount", "status", "scope", "connectedAt", "lastSyncedAt", "lastError"}
Json social_connection_json(const SocialConnection& connection);

struct SocialAccountView {
  std::string account_id;
  std::optional<std::string> username;
  std::optional<std::string> display_name;
  std::optional<std::string> avatar_url;
  std::optional<std::int64_t> follower_count;
  std::optional<std::int64_t> media_count;
  std::optional<std::int64_t> likes_count;
};

// {"accountId", "username", "displayName", "avatarUrl", "followerCount", "mediaCount",
// "likesCount"}, null for an absent value.
Json social_account_json(const SocialAccountView& view);

}  // namespace mirevast::social
