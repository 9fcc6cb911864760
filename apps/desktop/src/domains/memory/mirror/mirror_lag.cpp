#include "domains/memory/mirror/mirror_lag.hpp"

#include "base/try.hpp"
#include "db/statement.hpp"
#include "domains/memory/mirror/mirror_backlog_store.hpp"

namespace mirevast::memory {

std::expected<MirrorLag, db::DbError> read_mirror_lag(sqlite3* db, std::string_view scope) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db,
                   "SELECT coalesce(sum(stage = 'outstanding'), 0), "
                   "coalesce(sum(stage = 'planned'), 0), min(queued_at), "
                   "(SELECT last_error FROM memory_mirror_backlog WHERE account_scope = ?1 AND "
                   "last_error IS NOT NULL ORDER BY failed_at DESC, id DESC LIMIT 1), "
                   "coalesce(sum(stage = 'outstanding' AND attempts >= ?2), 0) "
                   "FROM memory_mirror_backlog WHERE account_scope = ?1"));
  stmt.bind_text(1, scope).bind_int64(2, kParkedAfterAttempts);
  MIREVAST_TRY(const bool row, stmt.step());
  if (!row) {
    return MirrorLag{};
  }
  return MirrorLag{stmt.column_int64(0), stmt.column_int64(1), stmt.column_optional_text(2),
                   stmt.column_optional_text(3), stmt.column_int64(4)};
}

Json serialize_mirror_lag(const MirrorLag& lag) {
  return {{"pending", lag.pending},
          {"unclear", lag.unclear},
          {"since", or_null(lag.since)},
          {"lastError", or_null(lag.last_error)},
          {"parked", lag.parked}};
}

}  // namespace mirevast::memory
