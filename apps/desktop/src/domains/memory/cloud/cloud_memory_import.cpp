/*
 * Copies the account's cloud memories into the local database and reports what changed.
 * import_cloud_memories replays the mirror backlog, notes the database time, reads the cloud list
 * and stores each row in a transaction of its own. Only then are copies absent from the list
 * removed, in one further transaction, and the memories without a cloud id counted. A failed cloud
 * read ends the import, whereas a failing database step costs only its own share of the work.
 */
#include "domains/memory/cloud/cloud_memory_import.hpp"

#include <string>
#include <vector>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/statement.hpp"
#include "domains/memory/cloud/memory_cloud.hpp"
#include "domains/memory/memory_audit.hpp"
#include "domains/memory/mirror/memory_mirror.hpp"
#include "logging/logging.hpp"

namespace mirevast::memory {

namespace {

constexpr std::string_view kTarget = "mirevast::memory::cloud";

// Asks SQLite rather than the system clock, which gives UTC text to the second, such as
// "2024-05-01 12:00:00".
std::expected<std::string, db::DbError> database_now(db::Pool& pool) {
  MIREVAST_TRY(auto connection, pool.acquire());
  MIREVAST_TRY(auto stmt, db::Statement::prepare(connection.get(), "SELECT datetime('now')"));
  MIREVAST_TRY(stmt.step());
  return stmt.column_text(0);
}

// Each row has its own transaction, so a row that fails is rolled back alone and those stored
// before it stay.
std::expected<CloudUpsertOutcome, db::DbError> import_row(db::Pool& pool, std::string_view scope,
                                                          const CloudMemoryRow& row) {
  MIREVAST_TRY(auto connection, pool.acquire());
  sqlite3* db = connection.get();
  CloudUpsertOutcome outcome = CloudUpsertOutcome::unchanged;
  std::optional<std::string_view> supersedes;
  if (row.supersedes_id) {
    supersedes = *row.supersedes_id;
  }
  // The optional view in supersedes borrows from row, which outlives this call's use of copy.
  const CloudMemoryCopy copy{
      row.id, row.type, row.content, row.source, row.validation_status, supersedes, row.confidence};
  MIREVAST_TRY(db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    // The transaction's callback returns no value, so the outcome leaves it through the captured
    // variable.
    MIREVAST_TRY(outcome, upsert_cloud_memory(db, scope, copy));
    return {};
  }));
  return outcome;
}

void count(CloudImportReport& report, CloudUpsertOutcome outcome) {
  switch (outcome) {
    case CloudUpsertOutcome::added:
      ++report.added;
      break;
    case CloudUpsertOutcome::updated:
      ++report.updated;
      break;
    case CloudUpsertOutcome::unchanged:
      ++report.unchanged;
      break;
  }
}

// The copies of memories the complete read did not list, each deleted like a mirrored
// deletion; 0 when that cannot be done now (the next import tries again).
std::int64_t remove_vanished(db::Pool& pool, std::string_view scope,
                             const std::vector<CloudMemoryRow>& rows,
                             std::string_view read_started) {
  std::vector<std::string> listed;
  listed.reserve(rows.size());
  for (const CloudMemoryRow& row : rows) {
    listed.push_back(row.id);
  }
  std::int64_t removed = 0;
  auto connection = pool.acquire();
  if (!connection) {
    return 0;
  }
  sqlite3* db = connection->get();
  // Finding the vanished copies and deleting them share one transaction: if one deletion fails,
  // none of them takes effect.
  const auto done = db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(const auto gone, vanished_cloud_copies(db, scope, listed, read_started));
    for (const std::string& cloud_id : gone) {
      MIREVAST_TRY(
          apply_cloud_memory_change(db, scope, cloud_id, MirrorChange{MirrorChange::Forget{}}));
    }
    removed = static_cast<std::int64_t>(gone.size());
    return {};
  });
  // removed may already be set when the commit itself fails, so a failure answers 0 and not that
  // number.
  if (!done) {
    logging::warn(kTarget, "memories deleted in the cloud could not be removed here",
                  {{"error", done.error().message}});
    return 0;
  }
  return removed;
}

std::int64_t count_local_only(db::Pool& pool, std::string_view scope) {
  auto connection = pool.acquire();
  if (!connection) {
    return 0;
  }
  auto stmt = db::Statement::prepare(
      connection->get(),
      "SELECT count(*) FROM memories WHERE account_scope = ? AND cloud_id IS NULL");
  if (!stmt) {
    return 0;
  }
  stmt->bind_text(1, scope);
  return stmt->step().value_or(false) ? stmt->column_int64(0) : 0;
}

}  // namespace

std::expected<CloudImportReport, CloudMemoryError> import_cloud_memories(
    db::Pool& pool, const account::SignedInAccount& account) {
  // A failed replay is only logged; the import goes on without it.
  if (auto replayed = replay_mirror_backlog(pool); !replayed) {
    logging::warn(kTarget, "outstanding mirror work could not be retried",
                  {{"error", replayed.error().message}});
  }
  // Taken before the cloud is read, because a copy stored while the pages come in can be missing
  // from the list without being gone from the cloud.
  const auto read_started = database_now(pool);
  MIREVAST_TRY(const CloudMemoryList list,
               read_cloud_memories(account.settings, account.session.access_token.view()));
  CloudImportReport report;
  report.found = static_cast<std::int64_t>(list.rows.size());
  for (const CloudMemoryRow& row : list.rows) {
    const auto outcome = import_row(pool, account.scope, row);
    if (!outcome) {
      logging::warn(kTarget, "a memory could not be imported",
                    {{"cloud_id", row.id}, {"error", outcome.error().message}});
      // The skipped row still counts as found and stays in list.rows, so its older copy is not
      // taken for vanished. With 10 rows found and one failing, added, updated and unchanged add
      // up to 9.
      continue;
    }
    count(report, *outcome);
  }
  // Absence proves nothing after a partial read: if 500 of 700 memories arrived, the other 200
  // would look deleted. Without a start time the removal is skipped too.
  if (list.complete && read_started) {
    report.removed = remove_vanished(pool, account.scope, list.rows, *read_started);
  }
  report.local_only = count_local_only(pool, account.scope);
  audit_memory_change(pool, account.scope, "memory_import_from_cloud", std::to_string(report.found),
                      std::nullopt, std::nullopt, audit::RiskLevel::medium,
                      audit::AuditResult::success);
  return report;
}

Json serialize_import_report(const CloudImportReport& report) {
  return {{"found", report.found},          {"added", report.added},
          {"updated", report.updated},      {"unchanged", report.unchanged},
          {"localOnly", report.local_only}, {"removed", report.removed}};
}

}  // namespace mirevast::memory
