/*
 * Carries out the owner's verdict on a learning and keeps the memories in step with it. Confirming
 * ties the learning to a new or already existing memory, retires the other live rows on the
 * subject and lifts any refusal; refusing deletes the memory the learning created and leaves a
 * tombstone that blocks older observations. Each verdict reads its candidate and writes its
 * changes in one immediate transaction. The receipt in promoted_to records whether a memory is the
 * learning's own, and so whether it may later be deleted.
 */
#include "domains/learning/learning_promotion.hpp"

#include <string>
#include <vector>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "domains/learning/learning_receipt.hpp"
#include "domains/memory/memory_store.hpp"
#include "domains/memory/memory_versions.hpp"
#include "domains/memory/memory_writes.hpp"

namespace mirevast::learning {

namespace {

using db::DbError;
using db::Statement;

struct OtherRow {
  std::int64_t id = 0;
  std::optional<std::int64_t> memory_id;  // a memory its confirmation created
};

// Must run before the rows are superseded, since that update clears the receipts read here. Its
// conditions match those of the update, so both cover the same rows.
std::expected<std::vector<OtherRow>, DbError> other_live_rows(sqlite3* db, std::string_view scope,
                                                              const LearningCandidate& candidate) {
  MIREVAST_TRY(auto stmt,
               Statement::prepare(db,
                                  "SELECT id, promoted_to FROM learning_candidates "
                                  "WHERE account_scope = ? AND subject = ? AND id != ? "
                                  "AND " +
                                      std::string(kAnyKind) + " AND " + std::string(kLiveStatus)));
  stmt.bind_text(1, scope).bind_text(2, candidate.subject).bind_int64(3, candidate.id);
  return db::read_rows(stmt, [](const Statement& row) {
    return OtherRow{row.column_int64(0), parse_memory_receipt(row.column_optional_text(1))};
  });
}

// A row without a memory holds an empty optional, which equals no id.
bool made_by(const std::vector<OtherRow>& rows, std::int64_t memory_id) {
  for (const OtherRow& row : rows) {
    if (row.memory_id == memory_id) {
      return true;
    }
  }
  return false;
}

// A proposed memory the owner now confirms through the learning.
std::expected<void, DbError> confirm_adopted(sqlite3* db, std::string_view scope,
                                             const memory::MemoryRecord& adopted) {
  // Only a pending memory is changed. One with another status gets no new version, so confirming
  // again does not pile up history.
  if (adopted.validation_status != "pending") {
    return {};
  }
  MIREVAST_TRY(auto stmt, Statement::prepare(db,
                                             "UPDATE memories SET validation_status = "
                                             "'confirmed', updated_at = datetime('now') WHERE "
                                             "id = ? AND account_scope = ?"));
  stmt.bind_int64(1, adopted.id).bind_text(2, scope);
  MIREVAST_TRY(stmt.run());
  return memory::insert_memory_version(db, adopted.id, adopted.content, "confirmed");
}

// The receipt of the memory the learning now stands for.
std::expected<std::string, DbError> promote(sqlite3* db, std::string_view scope,
                                            const LearningCandidate& candidate,
                                            std::string_view memory_type,
                                            const std::vector<OtherRow>& others) {
  // The proposal itself is the memory's content, so it is looked up first to avoid storing the
  // same memory twice.
  MIREVAST_TRY(const auto same, memory::find_same_memory(db, scope, candidate.proposal));
  if (!same) {
    MIREVAST_TRY(const memory::MemoryRecord created,
                 memory::insert_confirmed_memory(db, scope, memory_type, candidate.proposal,
                                                 kPromotedSource));
    return memory_receipt(created.id);
  }
  MIREVAST_TRY(const memory::MemoryRecord kept, memory::get_memory(db, *same, scope));
  MIREVAST_TRY(confirm_adopted(db, scope, kept));
  // A memory an earlier confirmation on the subject created stays the learning's own.
  const bool own =
      parse_memory_receipt(candidate.promoted_to) == kept.id || made_by(others, kept.id);
  // The form of the receipt decides the memory's later fate. If memory 12 existed before and no
  // receipt on the subject names it, it is adopted and is not the learning's to delete; if the
  // candidate or another live row created it, it stays owned.
  return own ? memory_receipt(kept.id) : adopted_memory_receipt(kept.id);
}

// The order holds the steps together: the memory is settled first, the others' surplus memories go
// next, then the others are retired, and the candidate is confirmed last of the rows.
std::expected<void, DbError> confirm_in_transaction(sqlite3* db, std::string_view scope,
                                                    const LearningCandidate& candidate,
                                                    std::optional<std::string_view> memory_type,
                                                    const std::vector<OtherRow>& others) {
  // Stays empty for kinds confirmed without a memory, and promoted_to is then written as NULL.
  std::optional<std::string> receipt;
  if (memory_type) {
    MIREVAST_TRY(receipt, promote(db, scope, candidate, *memory_type, others));
  }
  const std::optional<std::int64_t> kept = parse_memory_receipt(receipt);
  for (const OtherRow& row : others) {
    // An empty kept differs from every id, so all memories of the others go when no owned memory
    // remains. With others holding 4 and 7 and kept at 7, only 4 is deleted. An adopted memory is
    // not hit, because promote marks it as owned when one of these rows created it.
    if (row.memory_id && row.memory_id != kept) {
      MIREVAST_TRY(delete_promoted_memory(db, scope, *row.memory_id));
    }
  }
  // The others leave the live set first, so no two live rows of one kind and subject meet.
  MIREVAST_TRY(auto supersede,
               Statement::prepare(db,
                                  "UPDATE learning_candidates SET status = 'superseded', "
                                  "superseded_by = ?, promoted_to = NULL, updated_at = "
                                  "datetime('now') WHERE account_scope = ? AND subject = ? AND "
                                  "id != ? AND " +
                                      std::string(kAnyKind) + " AND " + std::string(kLiveStatus)));
  supersede.bind_int64(1, candidate.id)
      .bind_text(2, scope)
      .bind_text(3, candidate.subject)
      .bind_int64(4, candidate.id);
  MIREVAST_TRY(supersede.run());
  MIREVAST_TRY(auto confirm, Statement::prepare(db,
                                                "UPDATE learning_candidates SET status = "
                                                "'confirmed', promoted_to = ?, updated_at = "
                                                "datetime('now') WHERE id = ? AND "
                                                "account_scope = ?"));
  confirm.bind_optional_text(1, receipt).bind_int64(2, candidate.id).bind_text(3, scope);
  MIREVAST_TRY(confirm.run());
  // Without this, the old refusal would still block observations made up to its time, although the
  // owner has now accepted the subject.
  MIREVAST_TRY(auto lift, Statement::prepare(db,
                                             "DELETE FROM learning_tombstones WHERE "
                                             "account_scope = ? AND subject = ?"));
  lift.bind_text(1, scope).bind_text(2, candidate.subject);
  return lift.run();
}

std::string_view because_name(RefusalReason because) {
  return because == RefusalReason::rejected ? "rejected" : "forgotten";
}

std::expected<void, DbError> refuse_in_transaction(sqlite3* db, std::string_view scope,
                                                   const LearningCandidate& candidate,
                                                   RefusalReason because) {
  // Only a receipt that parses to an id leads to a deletion; a learning without one leaves the
  // memories alone.
  if (const auto memory_id = parse_memory_receipt(candidate.promoted_to)) {
    MIREVAST_TRY(delete_promoted_memory(db, scope, *memory_id));
  }
  // The row is kept as 'rejected' for a forgotten learning too, and rejected_before later finds it
  // there. The reason itself is stored only in the tombstone.
  MIREVAST_TRY(auto reject, Statement::prepare(db,
                                               "UPDATE learning_candidates SET status = "
                                               "'rejected', promoted_to = NULL, updated_at = "
                                               "datetime('now') WHERE id = ? AND "
                                               "account_scope = ?"));
  reject.bind_int64(1, candidate.id).bind_text(2, scope);
  MIREVAST_TRY(reject.run());
  // A tombstone covers the whole subject whatever the kind, so one for a hypothesis would also
  // block observations that support the learning it stands beside. The rejected row alone holds
  // back this proposal.
  if (candidate.kind == LearningKind::hypothesis) {
    return {};
  }
  // There is one tombstone per scope and subject. A second refusal takes over the newer kind and
  // reason and moves refused_at forward, so observations made between the two refusals are blocked
  // as well.
  MIREVAST_TRY(auto tombstone,
               Statement::prepare(db,
                                  "INSERT INTO learning_tombstones (account_scope, kind, "
                                  "subject, because) VALUES (?, ?, ?, ?) ON CONFLICT("
                                  "account_scope, subject) DO UPDATE SET kind = excluded.kind, "
                                  "because = excluded.because, refused_at = datetime('now')"));
  tombstone.bind_text(1, scope)
      .bind_text(2, kind_name(candidate.kind))
      .bind_text(3, candidate.subject)
      .bind_text(4, because_name(because));
  return tombstone.run();
}

}  // namespace

// The scope is part of the condition, so an id from another account reads as none. The status is
// not, so rejected and superseded rows are returned too.
std::expected<std::optional<LearningCandidate>, DbError> get_learning_candidate(
    sqlite3* db, std::string_view scope, std::int64_t id) {
  MIREVAST_TRY(auto stmt, Statement::prepare(db, "SELECT " + std::string(kCandidateColumns) +
                                                     " FROM learning_candidates WHERE id = ? AND "
                                                     "account_scope = ?"));
  stmt.bind_int64(1, id).bind_text(2, scope);
  return db::read_optional_row(stmt, [](const Statement& row) { return candidate_from_row(row); });
}

std::expected<std::optional<LearningCandidate>, DbError> confirm_learning_candidate(
    sqlite3* db, std::string_view scope, std::int64_t id,
    std::optional<std::string_view> memory_type) {
  // The candidate and the other rows are read inside the transaction, so the receipts acted on
  // cannot be changed by another writer in between.
  MIREVAST_TRY(db::in_immediate_transaction(db, [&]() -> std::expected<void, DbError> {
    MIREVAST_TRY(const auto candidate, get_learning_candidate(db, scope, id));
    if (!candidate) {
      return {};
    }
    MIREVAST_TRY(const auto others, other_live_rows(db, scope, *candidate));
    return confirm_in_transaction(db, scope, *candidate, memory_type, others);
  }));
  // Read again so the caller gets the new status and receipt. An unknown id passed through the
  // transaction without a write and comes out here as none.
  return get_learning_candidate(db, scope, id);
}

std::expected<bool, DbError> refuse_learning_candidate(sqlite3* db, std::string_view scope,
                                                       std::int64_t id, RefusalReason because) {
  bool found = false;
  MIREVAST_TRY(db::in_immediate_transaction(db, [&]() -> std::expected<void, DbError> {
    MIREVAST_TRY(const auto candidate, get_learning_candidate(db, scope, id));
    if (!candidate) {
      return {};
    }
    // Set before the writes, but the caller sees it only if they succeed, since a failure returns
    // the error instead.
    found = true;
    return refuse_in_transaction(db, scope, *candidate, because);
  }));
  return found;
}

}  // namespace mirevast::learning
