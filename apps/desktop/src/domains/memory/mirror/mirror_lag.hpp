#pragma once
// How far the local memories of one account are behind the cloud: the owed work (of which how
// much is parked, retried no more), the deletions whose outcome is unknown, since when, and the
// newest failure's text.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "db/db_error.hpp"

namespace mirevast::memory {

struct MirrorLag {
  std::int64_t pending = 0;  // owed work, parked rows included
  std::int64_t unclear = 0;  // planned deletions
  std::optional<std::string> since;
  std::optional<std::string> last_error;
  std::int64_t parked = 0;
};

std::expected<MirrorLag, db::DbError> read_mirror_lag(sqlite3* db, std::string_view scope);

// {"pending", "unclear", "since", "lastError", "parked"}.
Json serialize_mirror_lag(const MirrorLag& lag);

}  // namespace mirevast::memory
