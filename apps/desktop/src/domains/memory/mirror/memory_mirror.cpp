/*
 * Carries cloud changes into the local store and turns a failure into a backlog row for a later
 * pass. mirror_cloud_change applies a change in one transaction and, if that fails, queues it in a
 * second; replay_mirror_backlog later gives each row it replays a transaction of its own. Both
 * paths remove the owed row in the transaction that applies it, so work is neither lost nor left
 * owed after it is done. The plan functions pass a pooled connection on to the backlog store.
 */
#include "domains/memory/mirror/memory_mirror.hpp"

#include <string>

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "db/immediate_transaction.hpp"
#include "db/table_ownership.hpp"
#include "domains/memory/mirror/mirror_fold.hpp"
#include "logging/logging.hpp"

namespace mirevast::memory {

namespace {

constexpr std::string_view kTarget = "mirevast::memory::mirror";

using Work = std::function<std::expected<void, db::DbError>(sqlite3*)>;

// The connection is a local so that it outlives the transaction run on it. If none can be had,
// work is not called and the error is returned like any other failure.
std::expected<void, db::DbError> in_immediate(db::Pool& pool, const Work& work) {
  MIREVAST_TRY(auto connection, pool.acquire());
  sqlite3* db = connection.get();
  return db::in_immediate_transaction(db, [&] { return work(db); });
}

// Opens no transaction, which suits work of one statement, as SQLite commits that on its own. T
// cannot be deduced and must be named by the caller; the template parameter Work hides the alias
// above.
template <typename T, typename Work>
std::expected<T, db::DbError> on_connection(db::Pool& pool, Work work) {
  MIREVAST_TRY(auto connection, pool.acquire());
  return work(connection.get());
}

// The change, with what the memory already owed folded in, applied; the owed row goes with it.
std::expected<void, db::DbError> apply_in_step(sqlite3* db, std::string_view scope,
                                               std::string_view cloud_id,
                                               const MirrorChange& change) {
  // The owed change never reached the local copy, and its row is deleted below. Applying a new
  // status alone would therefore lose an owed upsert's content, so both go through
  // fold_mirror_change first.
  MIREVAST_TRY(const auto owed, find_outstanding(db, scope, cloud_id));
  std::optional<MirrorChange> owed_change;
  if (owed) {
    owed_change = owed->change;
  }
  MIREVAST_TRY(
      apply_cloud_memory_change(db, scope, cloud_id, fold_mirror_change(owed_change, change)));
  // If this fails, the transaction takes the applied change back too and the work stays owed. With
  // nothing owed it deletes no row and succeeds.
  return delete_outstanding(db, scope, cloud_id);
}

std::expected<void, db::DbError> queue_owed(db::Pool& pool, std::string_view scope,
                                            std::string_view cloud_id, const MirrorChange& change,
                                            std::string_view error) {
  // write_outstanding overwrites the owed row, so the older change has to be read and folded in
  // first. The IMMEDIATE transaction takes the write lock before that read, so no other writer can
  // alter the row in between.
  return in_immediate(pool, [&](sqlite3* db) -> std::expected<void, db::DbError> {
    MIREVAST_TRY(const auto owed, find_outstanding(db, scope, cloud_id));
    std::optional<MirrorChange> owed_change;
    if (owed) {
      owed_change = owed->change;
    }
    return write_outstanding(db, scope, cloud_id, fold_mirror_change(owed_change, change), error);
  });
}

bool replayable_scope(std::string_view scope) {
  // A scope of blanks trims to nothing and, like the unattributed marker, names no account to
  // write to.
  const std::string_view trimmed = base::trim_white_space(scope);
  return !trimmed.empty() && trimmed != db::kUnattributedScope;
}

// One owed row, if it is still the work that was read.
std::expected<bool, db::DbError> replay_entry(sqlite3* db, const BacklogEntry& entry) {
  bool replayed = false;
  MIREVAST_TRY(db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    // The entry was listed before this transaction began. If the row was read with seq 3 and
    // write_outstanding has replaced it since, it now has seq 4; if it is gone, seq is empty. Both
    // differ from entry.seq and leave the row alone.
    MIREVAST_TRY(const auto seq, outstanding_seq(db, entry.id));
    if (seq != entry.seq) {
      return {};  // newer work replaced it; a later pass handles that
    }
    MIREVAST_TRY(apply_cloud_memory_change(db, base::trim_white_space(entry.account_scope),
                                           entry.cloud_id, entry.change));
    // Deleted in the same transaction as the change, so a failure here undoes both and the row can
    // be tried again.
    MIREVAST_TRY(delete_replayed(db, entry.id, entry.seq));
    replayed = true;
    return {};
  }));
  return replayed;
}

}  // namespace

bool mirror_cloud_change(db::Pool& pool, std::string_view scope, std::string_view cloud_id,
                         const MirrorChange& change) {
  // A failure to get a connection counts here like a failed write and also leads to the queue.
  const auto applied =
      in_immediate(pool, [&](sqlite3* db) { return apply_in_step(db, scope, cloud_id, change); });
  if (applied) {
    return true;
  }
  const std::string reason = applied.error().message;
  logging::warn(kTarget, "a cloud memory write did not reach the local mirror; queued for retry",
                {{"reason", reason}, {"cloud_id", std::string(cloud_id)}});
  // This is a new transaction, since the first was rolled back and left the local copy as it was.
  // The queued row carries the reason of that first failure.
  if (auto queued = queue_owed(pool, scope, cloud_id, change, reason); !queued) {
    logging::error(kTarget, "the local mirror is behind and the backlog could not be written",
                   {{"error", queued.error().message}, {"cloud_id", std::string(cloud_id)}});
  }
  return false;
}

bool mirror_cloud_memory_write(db::Pool& pool, std::string_view scope, std::string_view cloud_id,
                               std::string_view kind, std::string_view content,
                               std::string_view source, std::string_view validation_status,
                               std::optional<std::string_view> supersedes_cloud_id) {
  // The parameters are views while an Upsert owns its strings, so the text is copied here. The
  // optional reference is converted by hand below because a std::string is not built implicitly
  // from a view.
  MirrorChange::Upsert upsert{std::string(kind), std::string(content), std::string(source),
                              std::string(validation_status), std::nullopt};
  if (supersedes_cloud_id) {
    upsert.supersedes_cloud_id = std::string(*supersedes_cloud_id);
  }
  return mirror_cloud_change(pool, scope, cloud_id, MirrorChange{std::move(upsert)});
}

bool mirror_cloud_memory_status(db::Pool& pool, std::string_view scope, std::string_view cloud_id,
                                std::string_view validation_status) {
  return mirror_cloud_change(pool, scope, cloud_id,
                             MirrorChange{MirrorChange::Status{std::string(validation_status)}});
}

std::expected<ReplayCounts, db::DbError> replay_mirror_backlog(db::Pool& pool) {
  // The list is a snapshot: a row that fails is not tried again in this pass, and work queued
  // meanwhile waits for the next one.
  MIREVAST_TRY(const auto entries, on_connection<std::vector<BacklogEntry>>(pool, list_replayable));
  ReplayCounts counts;
  for (const BacklogEntry& entry : entries) {
    if (!replayable_scope(entry.account_scope)) {
      // No attempt is recorded, so such a row does not move towards being parked.
      ++counts.left;
      continue;
    }
    MIREVAST_TRY(auto connection, pool.acquire());
    const auto replayed = replay_entry(connection.get(), entry);
    if (replayed) {
      // False means the row was replaced or gone when its turn came; it then counts neither as
      // replayed nor as left.
      counts.replayed += *replayed ? 1 : 0;
      continue;
    }
    const std::string reason = replayed.error().message;
    // Runs after the failed transaction was rolled back, which would otherwise have undone the
    // count too. The seq keeps newer work from being charged with this older failure.
    MIREVAST_TRY(record_failed_attempt(connection.get(), entry.id, entry.seq, reason));
    logging::warn(kTarget, "a cloud memory is still not in the local mirror",
                  {{"reason", reason}, {"cloud_id", entry.cloud_id}});
    ++counts.left;
  }
  return counts;
}

std::expected<void, db::DbError> plan_deletion(db::Pool& pool, std::string_view scope,
                                               std::string_view cloud_id,
                                               std::string_view operation_id) {
  return on_connection<void>(
      pool, [&](sqlite3* db) { return write_plan(db, scope, cloud_id, operation_id); });
}

std::expected<std::optional<PlannedDeletion>, db::DbError> planned_deletion(
    db::Pool& pool, std::string_view scope, std::string_view cloud_id) {
  return on_connection<std::optional<PlannedDeletion>>(
      pool, [&](sqlite3* db) { return find_plan(db, scope, cloud_id); });
}

std::expected<std::vector<PlannedDeletion>, db::DbError> list_planned_deletions(
    db::Pool& pool, std::string_view scope) {
  return on_connection<std::vector<PlannedDeletion>>(
      pool, [&](sqlite3* db) { return list_plans(db, scope); });
}

std::expected<int, db::DbError> confirm_plan(db::Pool& pool, std::string_view scope,
                                             std::string_view cloud_id,
                                             std::optional<std::string_view> operation_id) {
  int changed = 0;
  // settle_plan_as_owed looks up the plan, deletes older owed work and moves the plan to its new
  // stage. In one transaction, a failure in the last step cannot cost the owed work.
  MIREVAST_TRY(in_immediate(pool, [&](sqlite3* db) -> std::expected<void, db::DbError> {
    MIREVAST_TRY(changed, settle_plan_as_owed(db, scope, cloud_id, operation_id));
    return {};
  }));
  return changed;
}

std::expected<int, db::DbError> abandon_plan(db::Pool& pool, std::string_view scope,
                                             std::string_view cloud_id,
                                             std::optional<std::string_view> operation_id) {
  // One DELETE both checks the operation id and removes the plan, so no transaction is opened
  // here.
  return on_connection<int>(
      pool, [&](sqlite3* db) { return delete_plan(db, scope, cloud_id, operation_id); });
}

}  // namespace mirevast::memory
