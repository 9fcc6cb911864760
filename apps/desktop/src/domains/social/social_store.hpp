#pragma once
// The SQL of social_connections. Every statement binds the one local organisation and the
// account scope of the request, so rows of another account (or the unattributed rows of older
// versions) are never read or changed.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "db/db_error.hpp"
#include "domains/social/social_records.hpp"

namespace mirevast::social {

template <typename T>
using DbResult = std::expected<T, db::DbError>;

DbResult<std::optional<SocialConnection>> load_social_connection(sqlite3* db,
                                                                 std::string_view scope,
                                                                 std::string_view platform);

struct ConnectionFields {
  std::string account_id;
  std::optional<std::string> account_name;
  std::optional<std::string> avatar_url;
  std::optional<std::int64_t> follower_count;
  std::string status;
  std::string oauth_scope;
};

// Inserts the row or rewrites it in place (id and connected_at stay), last_synced_at now and
// last_error cleared; answers the row as stored.
DbResult<SocialConnection> upsert_social_connection(sqlite3* db, std::string_view scope,
                                                    std::string_view platform,
                                                    const ConnectionFields& fields);

// Matching no row is success.
DbResult<void> set_social_connection_status(sqlite3* db, std::string_view scope,
                                            std::string_view platform, std::string_view status);
DbResult<void> set_social_connection_error(sqlite3* db, std::string_view scope,
                                           std::string_view platform, std::string_view status,
                                           std::string_view error_tag);
DbResult<void> delete_social_connection_row(sqlite3* db, std::string_view scope,
                                            std::string_view platform);

}  // namespace mirevast::social
