#pragma once
// The local half of every cloud memory write. Answers are built from the local store, so a
// change the cloud accepted is carried into it at once; when that fails, the change becomes
// owed work in the mirror backlog instead of a log line, and is carried out later (at start-up,
// before a chat turn reads memories, on every mirror lag query and at every import).
//
// Owed work and deletion plans live apart: the write-through and the replay touch only owed
// work, and a plan is settled only by asking the cloud about its operation id. Every
// read-then-write transaction here begins IMMEDIATE.

#include <cstdint>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "db/pool.hpp"
#include "domains/memory/mirror/memory_cloud_link.hpp"
#include "domains/memory/mirror/mirror_backlog_store.hpp"

namespace mirevast::memory {

// True when the local copy now holds the change (and what was owed for the memory before),
// false when the work was left to the backlog, or not even that could be written (logged).
// Never fails otherwise: the cloud write it follows stands in every case.
bool mirror_cloud_change(db::Pool& pool, std::string_view scope, std::string_view cloud_id,
                         const MirrorChange& change);

// A created, corrected or edited cloud memory, with the status the cloud holds it in.
bool mirror_cloud_memory_write(db::Pool& pool, std::string_view scope, std::string_view cloud_id,
                               std::string_view kind, std::string_view content,
                               std::string_view source, std::string_view validation_status,
                               std::optional<std::string_view> supersedes_cloud_id);
bool mirror_cloud_memory_status(db::Pool& pool, std::string_view scope, std::string_view cloud_id,
                                std::string_view validation_status);

struct ReplayCounts {
  std::int64_t replayed = 0;
  std::int64_t left = 0;  // tried and failed, or filed under no account
};

// Carries out the owed work of every account, oldest first, each row once; parked rows and
// plans are never touched. A failed row counts an attempt; when even that cannot be recorded,
// the pass stops with the error.
std::expected<ReplayCounts, db::DbError> replay_mirror_backlog(db::Pool& pool);

// The plan of one deletion attempt, written before the cloud is asked.
std::expected<void, db::DbError> plan_deletion(db::Pool& pool, std::string_view scope,
                                               std::string_view cloud_id,
                                               std::string_view operation_id);
std::expected<std::optional<PlannedDeletion>, db::DbError> planned_deletion(
    db::Pool& pool, std::string_view scope, std::string_view cloud_id);
std::expected<std::vector<PlannedDeletion>, db::DbError> list_planned_deletions(
    db::Pool& pool, std::string_view scope);

// The receipts of a plan, matched by its operation id; rows changed (0 or 1).
std::expected<int, db::DbError> confirm_plan(db::Pool& pool, std::string_view scope,
                                             std::string_view cloud_id,
                                             std::optional<std::string_view> operation_id);
std::expected<int, db::DbError> abandon_plan(db::Pool& pool, std::string_view scope,
                                             std::string_view cloud_id,
                                             std::optional<std::string_view> operation_id);

}  // namespace mirevast::memory
