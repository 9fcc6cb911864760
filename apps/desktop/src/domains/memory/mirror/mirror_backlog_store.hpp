#pragma once
// The SQL of the mirror backlog (memory_mirror_backlog): the local work on a cloud memory that
// this device owes ("outstanding": the cloud confirmed, only this device is behind) and the
// deletions it planned before asking the cloud ("planned": nothing is known yet). A memory holds
// at most one row of each stage, and the two never replace each other: a refused plan must
// leave the owed work as it was.
//
// Every rewrite of a row's contents raises its seq; a retry acts only on the seq it read. A
// plan's receipt matches its operation id with SQL "IS", so an absent id settles only a row
// without one. Everything runs on the caller's connection, inside its transaction if it holds
// one.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "domains/memory/mirror/memory_cloud_link.hpp"

namespace mirevast::memory {

// A row that failed this often is parked: no pass retries it, the lag reports it.
inline constexpr std::int64_t kParkedAfterAttempts = 5;

struct BacklogEntry {
  std::int64_t id = 0;
  std::int64_t seq = 0;
  std::string account_scope;
  std::string cloud_id;
  MirrorChange change;
  std::int64_t attempts = 0;
  std::optional<std::string> last_error;
  std::string queued_at;
};

// The owed work of one memory; none when there is none or the row lacks what its operation
// needs.
std::expected<std::optional<BacklogEntry>, db::DbError> find_outstanding(sqlite3* db,
                                                                         std::string_view scope,
                                                                         std::string_view cloud_id);

// Writes the memory's owed work, replacing older owed work in place: attempts 1, queued now,
// seq raised, the failure's text as last error.
std::expected<void, db::DbError> write_outstanding(sqlite3* db, std::string_view scope,
                                                   std::string_view cloud_id,
                                                   const MirrorChange& change,
                                                   std::string_view last_error);

std::expected<void, db::DbError> delete_outstanding(sqlite3* db, std::string_view scope,
                                                    std::string_view cloud_id);

// Every owed row of every account that is not parked, oldest first; rows that lack what their
// operation needs are passed over and stay.
std::expected<std::vector<BacklogEntry>, db::DbError> list_replayable(sqlite3* db);

// The row's seq while it is still owed work; none when it is gone.
std::expected<std::optional<std::int64_t>, db::DbError> outstanding_seq(sqlite3* db,
                                                                        std::int64_t id);
std::expected<void, db::DbError> delete_replayed(sqlite3* db, std::int64_t id, std::int64_t seq);
std::expected<void, db::DbError> record_failed_attempt(sqlite3* db, std::int64_t id,
                                                       std::int64_t seq, std::string_view error);

// One statement: the memory's plan, replacing an older plan of the memory (a new operation id,
// attempts 1, queued now, seq raised) and nothing else.
std::expected<void, db::DbError> write_plan(sqlite3* db, std::string_view scope,
                                            std::string_view cloud_id,
                                            std::string_view operation_id);

// The memory's plan: none when it has none; the plan's operation id, which is absent for plans
// made before operation ids.
struct PlannedDeletion {
  std::string cloud_id;
  std::optional<std::string> operation_id;
};
std::expected<std::optional<PlannedDeletion>, db::DbError> find_plan(sqlite3* db,
                                                                     std::string_view scope,
                                                                     std::string_view cloud_id);
std::expected<std::vector<PlannedDeletion>, db::DbError> list_plans(sqlite3* db,
                                                                    std::string_view scope);

// The plan with this operation id becomes owed work, keeping its seq, and any work owed before
// for the memory goes: the memory is deleted in the cloud. Rows changed: 0 or 1. Reads before
// it writes: the caller holds an immediate transaction.
std::expected<int, db::DbError> settle_plan_as_owed(sqlite3* db, std::string_view scope,
                                                    std::string_view cloud_id,
                                                    std::optional<std::string_view> operation_id);
std::expected<int, db::DbError> delete_plan(sqlite3* db, std::string_view scope,
                                            std::string_view cloud_id,
                                            std::optional<std::string_view> operation_id);

}  // namespace mirevast::memory
