/*
 * An observation is screened for forbidden text first, then handled inside one immediate
 * transaction: the refusal check, the lookup of the live row on its subject, and one of four cases
 * that insert, refresh, replace or file beside. The values read up front travel through the cases
 * in one Recording. Where a status may change, the evidence row goes in first, the count taken
 * from it follows, and the status is settled from that count, so this order matters. The first
 * database error ends the work and is handed up unchanged.
 */
#include "domains/learning/learning_observation.hpp"

#include <string>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "domains/learning/learning_candidate.hpp"
#include "domains/learning/learning_receipt.hpp"
#include "domains/memory/credential_text.hpp"

namespace mirevast::learning {

namespace {

using db::DbError;
using db::Statement;

// Returns an outcome only when the text must not be stored; nullopt means recording may go on. The
// protected areas are tested on both texts before either is tested as a credential, so a text that
// matches both tests reports Protected, and the proposal's area is named when both texts touch
// one.
std::optional<ObservationOutcome> screened(const LearningObservation& observation) {
  for (const std::string_view text : {observation.proposal, observation.subject}) {
    if (const auto domain = memory::protected_domain_of(text)) {
      return outcome::Protected{*domain};
    }
  }
  if (memory::looks_like_credential(observation.proposal) ||
      memory::looks_like_credential(observation.subject)) {
    return outcome::Sensitive{};
  }
  return std::nullopt;
}

// The clock is SQLite's own, in the same text form that datetime('now') gives refused_at when a
// refusal is renewed. That shared form is what lets refused_since compare the two as plain text.
std::expected<std::string, DbError> database_now(sqlite3* db) {
  MIREVAST_TRY(auto stmt, Statement::prepare(db, "SELECT datetime('now')"));
  MIREVAST_TRY(stmt.step());
  return stmt.column_text(0);
}

// Texts compare byte by byte; a refusal at the very time of the observation blocks it.
std::expected<bool, DbError> refused_since(sqlite3* db, std::string_view scope,
                                           std::string_view subject, std::string_view observed_at) {
  // The kind is not part of the lookup: one refusal covers the subject for observations of every
  // kind.
  MIREVAST_TRY(auto stmt, Statement::prepare(db,
                                             "SELECT refused_at FROM learning_tombstones WHERE "
                                             "account_scope = ? AND subject = ?"));
  stmt.bind_text(1, scope).bind_text(2, subject);
  MIREVAST_TRY(const bool found, stmt.step());
  // Without a tombstone the column is not read and nothing is blocked. With a refusal at 10:00:00,
  // an observation from 09:59:59 the same day is blocked and one from 10:00:01 passes.
  return found && observed_at <= stmt.column_text(0);
}

// Tells whether this exact proposal on this subject was turned down in this scope. A forgotten
// learning counts too, because refusing writes the status 'rejected' for both reasons; a rejected
// hypothesis counts although it leaves no tombstone.
std::expected<bool, DbError> rejected_before(sqlite3* db, std::string_view scope,
                                             const LearningObservation& observation) {
  MIREVAST_TRY(auto stmt, Statement::prepare(
                              db,
                              "SELECT COUNT(*) FROM learning_candidates WHERE account_scope = ? "
                              "AND subject = ? AND proposal = ? AND status = 'rejected'"));
  stmt.bind_text(1, scope).bind_text(2, observation.subject).bind_text(3, observation.proposal);
  // COUNT(*) yields one row even when nothing matches, so the result of the step needs no check.
  MIREVAST_TRY(stmt.step());
  return stmt.column_int64(0) > 0;
}

// Whatever its kind: confirmed before active before candidate, the newest among equals.
std::expected<std::optional<LearningCandidate>, DbError> live_candidate(sqlite3* db,
                                                                        std::string_view scope,
                                                                        std::string_view subject) {
  // With live rows 7 (active), 8 (active) and 9 (candidate), the CASE ranks them 1, 1 and 2, and
  // the higher id decides between the first two: row 8 is returned.
  MIREVAST_TRY(auto stmt, Statement::prepare(
                              db, "SELECT " + std::string(kCandidateColumns) +
                                      " FROM learning_candidates WHERE account_scope = ? AND "
                                      "subject = ? AND " +
                                      std::string(kAnyKind) + " AND " + std::string(kLiveStatus) +
                                      " ORDER BY CASE status WHEN 'confirmed' THEN 0 WHEN "
                                      "'active' THEN 1 ELSE 2 END, id DESC LIMIT 1"));
  stmt.bind_text(1, scope).bind_text(2, subject);
  return db::read_optional_row(stmt, [](const Statement& row) { return candidate_from_row(row); });
}

// The kind comes as its own argument because file_hypothesis stores a kind other than the
// observation's. The row starts as 'candidate' without an evidence count of its own;
// record_learning_evidence must follow to store the count.
std::expected<std::int64_t, DbError> insert_candidate(sqlite3* db, std::string_view scope,
                                                      const LearningObservation& observation,
                                                      LearningKind kind,
                                                      std::string_view observed_at) {
  MIREVAST_TRY(auto stmt,
               Statement::prepare(db,
                                  "INSERT INTO learning_candidates (account_scope, kind, subject, "
                                  "proposal, source_class, status, created_at, updated_at, "
                                  "last_seen_at) VALUES (?, ?, ?, ?, ?, 'candidate', ?, ?, ?) "
                                  "RETURNING id"));
  // All three timestamps take the time of the observation, so a learning reported late is dated to
  // when it was seen, not to when it was written.
  stmt.bind_text(1, scope)
      .bind_text(2, kind_name(kind))
      .bind_text(3, observation.subject)
      .bind_text(4, observation.proposal)
      .bind_text(5, source_class_name(observation.source_class))
      .bind_text(6, observed_at)
      .bind_text(7, observed_at)
      .bind_text(8, observed_at);
  return db::returned_id(stmt);
}

// The texts fill the placeholders from 1 in list order and the id takes the next one, so the SQL
// must name the id last. Two texts and an id bind as 1, 2 and 3.
std::expected<void, DbError> run_update(sqlite3* db, std::string_view sql,
                                        std::initializer_list<std::string_view> texts,
                                        std::int64_t id) {
  MIREVAST_TRY(auto stmt, Statement::prepare(db, sql));
  int index = 1;
  for (const std::string_view text : texts) {
    stmt.bind_text(index++, text);
  }
  stmt.bind_int64(index, id);
  return stmt.run();
}

// What the four cases share for one observation. It owns nothing: the views and the reference
// point into record_unscreened's arguments and locals, so it must not outlive that call.
struct Recording {
  sqlite3* db;
  std::string_view scope;
  const LearningObservation& observation;
  std::string_view observed_at;
  bool rejected_before;
};

// Case a, and the new row of case c.
std::expected<outcome::Recorded, DbError> record_new(const Recording& r) {
  // The evidence needs the new row's id, and the status needs the evidence count. With one piece
  // of evidence, below the five needed for active, the row ends as confirmed for an owner
  // statement not rejected before, and otherwise as candidate.
  MIREVAST_TRY(const std::int64_t id,
               insert_candidate(r.db, r.scope, r.observation, r.observation.kind, r.observed_at));
  MIREVAST_TRY(const std::int64_t count,
               record_learning_evidence(r.db, id, r.observation, r.observed_at));
  MIREVAST_TRY(
      const LearningStatus status,
      settle_learning_status(r.db, id, count, r.observation.source_class, r.rejected_before));
  return outcome::Recorded{id, count, status};
}

// Case b: the same proposal again.
std::expected<ObservationOutcome, DbError> record_again(const Recording& r,
                                                        const LearningCandidate& live) {
  // Evidence already stored for the same experience and time leaves the count as it was, yet the
  // row's times are still refreshed below.
  MIREVAST_TRY(const std::int64_t count,
               record_learning_evidence(r.db, live.id, r.observation, r.observed_at));
  MIREVAST_TRY(run_update(r.db,
                          "UPDATE learning_candidates SET last_seen_at = ?, updated_at = ? WHERE "
                          "id = ?",
                          {r.observed_at, r.observed_at}, live.id));
  // The status is settled from the merged class, not from the observation's alone, so a weaker
  // repetition does not take away what the row's source already gave it. The column is written
  // only when the class changes.
  const SourceClass merged = stronger(live.source_class, r.observation.source_class);
  if (merged != live.source_class) {
    MIREVAST_TRY(run_update(r.db, "UPDATE learning_candidates SET source_class = ? WHERE id = ?",
                            {source_class_name(merged)}, live.id));
  }
  MIREVAST_TRY(const LearningStatus status,
               settle_learning_status(r.db, live.id, count, merged, r.rejected_before));
  return outcome::Recorded{live.id, count, status};
}

// Decides between replacing the live row and filing a hypothesis. A confirmed row yields only to
// the owner's own statement. For other rows the numeric order of SourceClass is the ranking, so
// reordering its enumerators changes this rule; an equal class is enough to replace.
bool strong_enough(const LearningCandidate& live, SourceClass source) {
  if (live.status == LearningStatus::confirmed) {
    return source == SourceClass::owner_statement;
  }
  return static_cast<int>(source) >= static_cast<int>(live.source_class);
}

// Case c: the old row leaves the live set before the new one enters it.
std::expected<ObservationOutcome, DbError> replace(const Recording& r,
                                                   const LearningCandidate& live) {
  // A memory is deleted only when the old row's receipt parses to an id. The receipt is cleared in
  // the update that follows, so the superseded row does not point at a deleted memory.
  if (const auto memory_id = parse_memory_receipt(live.promoted_to)) {
    MIREVAST_TRY(delete_promoted_memory(r.db, r.scope, *memory_id));
  }
  MIREVAST_TRY(run_update(r.db,
                          "UPDATE learning_candidates SET status = 'superseded', promoted_to = "
                          "NULL, updated_at = ? WHERE id = ?",
                          {r.observed_at}, live.id));
  MIREVAST_TRY(const outcome::Recorded added, record_new(r));
  // The link is a step of its own because the new id exists only after record_new, which in turn
  // needs the old row out of the live set. Both values are integers, which run_update cannot bind
  // in this position.
  MIREVAST_TRY(
      auto link,
      Statement::prepare(r.db, "UPDATE learning_candidates SET superseded_by = ? WHERE id = ?"));
  link.bind_int64(1, added.candidate_id).bind_int64(2, live.id);
  MIREVAST_TRY(link.run());
  return outcome::Superseded{live.id, added.candidate_id};
}

// The query has no order or limit, as it counts on at most one live hypothesis per scope and
// subject; file_hypothesis keeps to that by reusing the row it finds here.
std::expected<std::optional<std::int64_t>, DbError> live_hypothesis(const Recording& r) {
  MIREVAST_TRY(auto stmt, Statement::prepare(r.db,
                                             "SELECT id FROM learning_candidates WHERE "
                                             "account_scope = ? AND kind = 'hypothesis' AND "
                                             "subject = ? AND " +
                                                 std::string(kLiveStatus)));
  stmt.bind_text(1, r.scope).bind_text(2, r.observation.subject);
  return db::read_optional_row(stmt, [](const Statement& row) { return row.column_int64(0); });
}

// Case d: a weaker different proposal stands beside the live one; it stays a candidate.
std::expected<ObservationOutcome, DbError> file_hypothesis(const Recording& r,
                                                           const LearningCandidate& live) {
  MIREVAST_TRY(std::optional<std::int64_t> id, live_hypothesis(r));
  // An existing hypothesis takes over the new proposal text and keeps its id and its evidence; a
  // second row is not added.
  if (id) {
    MIREVAST_TRY(run_update(r.db,
                            "UPDATE learning_candidates SET proposal = ?, last_seen_at = ?, "
                            "updated_at = ? WHERE id = ?",
                            {r.observation.proposal, r.observed_at, r.observed_at}, *id));
  } else {
    MIREVAST_TRY(id, insert_candidate(r.db, r.scope, r.observation, LearningKind::hypothesis,
                                      r.observed_at));
  }
  // By now id is set on both paths. The count is stored but settle_learning_status is not called,
  // so repeated evidence alone does not lift a hypothesis to active.
  MIREVAST_TRY(record_learning_evidence(r.db, *id, r.observation, r.observed_at));
  return outcome::Hypothesis{live.id, *id};
}

// Expects a screened observation and an open transaction. Both the refusal and the rejection
// history are read before the first write, and a refused subject returns without one.
std::expected<ObservationOutcome, DbError> record_unscreened(
    sqlite3* db, std::string_view scope, const LearningObservation& observation) {
  MIREVAST_TRY(const std::string now, database_now(db));
  // A string of its own, because the views in Recording refer to it until the chosen case has
  // finished.
  const std::string observed_at(observation.observed_at.value_or(now));
  MIREVAST_TRY(const bool refused, refused_since(db, scope, observation.subject, observed_at));
  if (refused) {
    return outcome::Refused{};
  }
  MIREVAST_TRY(const bool rejected, rejected_before(db, scope, observation));
  MIREVAST_TRY(const auto live, live_candidate(db, scope, observation.subject));
  const Recording recording{db, scope, observation, observed_at, rejected};
  if (!live) {
    MIREVAST_TRY(const outcome::Recorded added, record_new(recording));
    return added;
  }
  // The comparison is exact, so a proposal that differs in a single letter or space counts as a
  // different one and goes on to the strength test.
  if (live->proposal == observation.proposal) {
    return record_again(recording, *live);
  }
  // For a different proposal, an inference replaces an active row that rests on an inference, but
  // against a confirmed row it is filed as a hypothesis.
  if (strong_enough(*live, observation.source_class)) {
    return replace(recording, *live);
  }
  return file_hypothesis(recording, *live);
}

}  // namespace

std::expected<ObservationOutcome, DbError> record_learning_observation(
    sqlite3* db, std::string_view scope, const LearningObservation& observation) {
  // Screening needs no database, so a text turned away here never opens the transaction.
  if (auto outcome = screened(observation)) {
    return *outcome;
  }
  // The starting value only gives the lambda something to assign to. A failed transaction returns
  // its error below, so the caller sees only an outcome that record_unscreened produced.
  ObservationOutcome recorded = outcome::Refused{};
  MIREVAST_TRY(db::in_immediate_transaction(db, [&]() -> std::expected<void, DbError> {
    MIREVAST_TRY(recorded, record_unscreened(db, scope, observation));
    return {};
  }));
  return recorded;
}

std::expected<std::int64_t, DbError> record_learning_evidence(
    sqlite3* db, std::int64_t candidate_id, const LearningObservation& observation,
    std::string_view observed_at) {
  bool seen = false;
  // Only an observation tied to an experience can be recognised as a repeat; without one, each
  // call adds a row. With three rows stored, the same experience at the same time leaves three,
  // and at another time makes four.
  if (observation.experience_id) {
    MIREVAST_TRY(auto same, Statement::prepare(db,
                                               "SELECT count(*) FROM learning_evidence WHERE "
                                               "candidate_id = ? AND experience_id IS ? AND "
                                               "observed_at = ?"));
    same.bind_int64(1, candidate_id)
        .bind_int64(2, *observation.experience_id)
        .bind_text(3, observed_at);
    MIREVAST_TRY(same.step());
    seen = same.column_int64(0) > 0;
  }
  if (!seen) {
    MIREVAST_TRY(auto insert, Statement::prepare(db,
                                                 "INSERT INTO learning_evidence (candidate_id, "
                                                 "source_class, experience_id, observed, "
                                                 "observed_at) VALUES (?, ?, ?, ?, ?)"));
    insert.bind_int64(1, candidate_id)
        .bind_text(2, source_class_name(observation.source_class))
        .bind_optional_int64(3, observation.experience_id)
        .bind_text(4, observation.observed)
        .bind_text(5, observed_at);
    MIREVAST_TRY(insert.run());
  }
  // Counting again on every call also corrects a stored evidence_count that no longer matches its
  // rows.
  MIREVAST_TRY(
      auto count,
      Statement::prepare(db, "SELECT count(*) FROM learning_evidence WHERE candidate_id = ?"));
  count.bind_int64(1, candidate_id);
  MIREVAST_TRY(count.step());
  const std::int64_t counted = count.column_int64(0);
  MIREVAST_TRY(
      auto store,
      Statement::prepare(db, "UPDATE learning_candidates SET evidence_count = ? WHERE id = ?"));
  store.bind_int64(1, counted).bind_int64(2, candidate_id);
  MIREVAST_TRY(store.run());
  return counted;
}

// The row is found by id alone, without the account scope, so callers pass an id they read or
// inserted within their own scope.
std::expected<LearningStatus, DbError> settle_learning_status(sqlite3* db,
                                                              std::int64_t candidate_id,
                                                              std::int64_t evidence_count,
                                                              SourceClass source_class,
                                                              bool rejected_before) {
  MIREVAST_TRY(auto read,
               Statement::prepare(db, "SELECT status FROM learning_candidates WHERE id = ?"));
  read.bind_int64(1, candidate_id);
  MIREVAST_TRY(const bool found, read.step());
  if (!found) {
    return std::unexpected(db::row_not_found_error());
  }
  // The stored status is read afresh and tested first, so neither an earlier rejection nor a low
  // count can lower a confirmed row.
  if (read.column_text(0) == status_name(LearningStatus::confirmed)) {
    return LearningStatus::confirmed;
  }
  // A proposal the owner rejected never rises again by itself, however often it is stated.
  LearningStatus status = LearningStatus::candidate;
  // Five inferences give active and four give candidate; an owner statement gives confirmed at the
  // first. With rejected_before set, both branches are closed and even nine pieces of evidence
  // leave a candidate.
  if (!rejected_before && source_class == SourceClass::owner_statement) {
    status = LearningStatus::confirmed;
  } else if (!rejected_before && evidence_count >= kActiveEvidence) {
    status = LearningStatus::active;
  }
  MIREVAST_TRY(run_update(db, "UPDATE learning_candidates SET status = ? WHERE id = ?",
                          {status_name(status)}, candidate_id));
  return status;
}

}  // namespace mirevast::learning
