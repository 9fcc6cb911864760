/*
 * Takes in a file in separate steps: a short transaction claims a row, the file is written with no
 * transaction open, and a later update marks the row stored. The facts of the file, its hash above
 * all, are read first, because the claim uses them to choose between three ways on: bytes already
 * held end there, an unfinished row is taken over, and a new row is carried through. Concurrent
 * calls meet in the sources row, where the import_writer token ties a received row to the call
 * working on it. When the write fails, the withdrawal deletes the row only under that token.
 */
#include "domains/documents/import_writer.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "base/random_token.hpp"
#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/statement.hpp"
#include "domains/documents/arrival_facts.hpp"
#include "domains/documents/original_files.hpp"
#include "domains/documents/source_store.hpp"
#include "platform/file_error_text.hpp"

namespace mirevast::documents {

namespace {

namespace fs = std::filesystem;

// A call that conflicts on each attempt sleeps 5 + 10 + … + 640 = 1275 ms in all before it gives
// up.
constexpr int kClaimAttempts = 8;
constexpr std::string_view kNoUniqueVersion =
    "Der Import konnte keine eindeutige Version beanspruchen.";

// Serves row ids and writer tokens alike; a failure ends the import, since both must be unique.
std::expected<std::string, SourceError> secure_token() {
  auto token = base::random_hex_token(16);
  if (!token) {
    return std::unexpected(SourceError{SourceError::Kind::no_secure_id, {}});
  }
  return std::move(*token);
}

// What an arrival is, read once per call, and this call's writer token.
struct Arrived {
  ArrivalFacts facts;
  // Stays the same through all claim attempts, while the row id is drawn anew for each.
  std::string token;
};

// A row of the account with the same bytes.
struct HeldRow {
  std::string id;
  std::string state;
};

// What the claim transaction decided.
struct Unfinished {
  std::string id;  // a received or damaged row of the same bytes, to take over
};
using Claim = std::variant<NewDocument, HeldDocument, Unfinished>;

// Looks within one account only, so the same bytes under another scope do not count as held.
std::expected<std::optional<HeldRow>, db::DbError> find_same_bytes(sqlite3* db,
                                                                   std::string_view scope,
                                                                   std::string_view hash) {
  MIREVAST_TRY(
      auto stmt,
      db::Statement::prepare(
          db, "SELECT id, state FROM sources WHERE account_scope = ? AND content_hash = ?"));
  stmt.bind_text(1, scope).bind_text(2, hash);
  MIREVAST_TRY(const bool found, stmt.step());
  if (!found) {
    return std::nullopt;
  }
  return HeldRow{stmt.column_text(0), stmt.column_text(1)};
}

// Adds an origin row to a source, so bytes that arrive again gain another origin, not another
// source. It runs inside the caller's transaction, which ties it to the claim or to the completion
// of a take-over.
std::expected<void, db::DbError> record_arrival(sqlite3* db, std::string_view id,
                                                const DocumentArrival& arrival) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db,
                                                 "INSERT INTO source_origins (source_id, origin, "
                                                 "arrived_as) VALUES (?, ?, ?)"));
  stmt.bind_text(1, id).bind_text(2, arrival.origin).bind_optional_text(3, arrival.file_name);
  return stmt.run();
}

// The newest version under the key: the new one follows it.
struct Predecessor {
  std::string id;
  std::int64_t version = 0;
};

// State plays no part here: a received or damaged version also counts as the newest, so its number
// is not given out again.
std::expected<std::optional<Predecessor>, db::DbError> newest_predecessor(sqlite3* db,
                                                                          std::string_view scope,
                                                                          std::string_view key) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(db,
                                      "SELECT id, version FROM sources WHERE account_scope = ? AND "
                                      "document_key = ? ORDER BY version DESC LIMIT 1"));
  stmt.bind_text(1, scope).bind_text(2, key);
  MIREVAST_TRY(const bool found, stmt.step());
  if (!found) {
    return std::nullopt;
  }
  return Predecessor{stmt.column_text(0), stmt.column_int64(1)};
}

// The state is written as a literal, so from there on parameter numbers lag the columns by one:
// version is the eleventh column but parameter 10. A change to the column list must keep the binds
// in step.
std::expected<void, db::DbError> insert_received_row(sqlite3* db, const DocumentArrival& arrival,
                                                     const Arrived& arrived, std::string_view id,
                                                     std::string_view key,
                                                     const std::optional<Predecessor>& before,
                                                     std::int64_t version) {
  MIREVAST_TRY(auto stmt,
               db::Statement::prepare(
                   db,
                   "INSERT INTO sources ( id, account_scope, original_filename, media_type, "
                   "declared_media_type, byte_size, content_hash, stored_path, business_date, "
                   "state, version, supersedes_id, document_key, import_writer ) VALUES (?, ?, "
                   "?, ?, ?, ?, ?, ?, ?, 'received', ?, ?, ?, ?)"));
  // A view into the caller's Predecessor, which outlives the statement; without one, supersedes_id
  // is bound as null.
  const std::optional<std::string_view> predecessor =
      before ? std::optional<std::string_view>(before->id) : std::nullopt;
  stmt.bind_text(1, id)
      .bind_text(2, arrival.scope)
      .bind_optional_text(3, arrival.file_name)
      .bind_text(4, arrived.facts.media_type)
      .bind_optional_text(5, arrival.declared_media_type)
      .bind_int64(6, arrived.facts.size)
      .bind_text(7, arrived.facts.hash)
      .bind_text(8, stored_path_for(id))
      .bind_optional_text(9, arrival.business_date)
      .bind_int64(10, version)
      .bind_optional_text(11, predecessor)
      .bind_text(12, key)
      .bind_text(13, arrived.token);
  return stmt.run();
}

// Another import got there first, or holds the database: worth a fresh attempt.
bool is_claim_conflict(const db::DbError& error) {
  // A unique violation can mean that another import took the version or stored the same bytes; the
  // next attempt looks both up again and decides afresh.
  return db::is_unique_violation(error) || error.code == SQLITE_BUSY ||
         error.code == SQLITE_LOCKED || error.code == SQLITE_BUSY_SNAPSHOT;
}

// The claim's outcome, or the reason it failed and whether the insert was the one that did.
struct ClaimFailure {
  db::DbError error;
  // Set by a failed insert alone. An error from a lookup, from record_arrival or from the
  // transaction itself leaves it false and ends the retries.
  bool conflict = false;
};

// One attempt inside BEGIN IMMEDIATE: the hash lookup, the version lookup and the insert of a
// new row cannot interleave with another import's.
std::expected<Claim, ClaimFailure> claim_row(sqlite3* db, const DocumentArrival& arrival,
                                             const Arrived& arrived, std::string_view new_id) {
  Claim claim;
  bool conflict = false;
  // The lambda can only return a database error, so the claim and the conflict flag leave it
  // through captured variables. The claim is handed on only once the transaction has succeeded.
  auto done = db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(const auto held, find_same_bytes(db, arrival.scope, arrived.facts.hash));
    // No arrival is recorded on this path; take_over does that once the file is in place.
    if (held && (held->state == "received" || held->state == "damaged")) {
      claim = Unfinished{held->id};  // nothing written: committing equals rolling back
      return {};
    }
    // Any state other than received or damaged counts as held: the arrival is recorded and the
    // file is not written again.
    if (held) {
      claim = HeldDocument{held->id};
      return record_arrival(db, held->id, arrival);
    }
    // With neither a document key nor a file name the fresh id is the key, so no predecessor is
    // found and the version is 1.
    const std::string key(arrival.document_key.value_or(arrival.file_name.value_or(new_id)));
    MIREVAST_TRY(const auto before, newest_predecessor(db, arrival.scope, key));
    // If the newest row under the key has version 3, this one becomes version 4 and names that row
    // in supersedes_id.
    const std::int64_t version = before ? before->version + 1 : 1;
    if (auto inserted = insert_received_row(db, arrival, arrived, new_id, key, before, version);
        !inserted) {
      conflict = is_claim_conflict(inserted.error());
      return inserted;
    }
    claim = NewDocument{std::string(new_id), version};
    // In the same transaction as the insert, so a failure here also undoes the new row.
    return record_arrival(db, new_id, arrival);
  });
  if (!done) {
    return std::unexpected(ClaimFailure{done.error(), conflict});
  }
  return claim;
}

// 5, 10, 20, … 640 ms after attempt 1, 2, 3, … 8.
std::chrono::milliseconds claim_wait(int attempt) {
  // The shift stops at 7, so attempts beyond the eighth would also wait 640 ms.
  return std::chrono::milliseconds(5 << std::min(attempt - 1, 7));
}

std::expected<Claim, SourceError> claim_with_retry(db::Pool& pool, const DocumentArrival& arrival,
                                                   const Arrived& arrived) {
  for (int attempt = 1; attempt <= kClaimAttempts; ++attempt) {
    // A new id for each attempt, so a collision on the id cannot repeat itself.
    MIREVAST_TRY(const std::string new_id, secure_token());
    auto connection = pool.acquire();
    if (!connection) {
      return std::unexpected(source_error(connection.error()));
    }
    auto claim = claim_row(connection->get(), arrival, arrived, new_id);
    if (claim) {
      return std::move(*claim);
    }
    // Only a conflict can turn out differently on another attempt; other errors go straight to the
    // caller.
    if (!claim.error().conflict) {
      return std::unexpected(source_error(claim.error().error));
    }
    std::this_thread::sleep_for(claim_wait(attempt));
  }
  return std::unexpected(
      SourceError{SourceError::Kind::import_incomplete, std::string(kNoUniqueVersion)});
}

// Acquires a connection for one piece of work and turns its database error into a SourceError. The
// file write lies between two such calls, not inside one.
std::expected<void, SourceError> run_on_pool(
    db::Pool& pool, const std::function<std::expected<void, db::DbError>(sqlite3*)>& work) {
  auto connection = pool.acquire();
  if (!connection) {
    return std::unexpected(source_error(connection.error()));
  }
  if (auto done = work(connection->get()); !done) {
    return std::unexpected(source_error(done.error()));
  }
  return {};
}

// The original is written and verified, or the row this token holds is withdrawn again.
std::expected<void, SourceError> write_or_withdraw(db::Pool& pool, const fs::path& data_dir,
                                                   std::string_view id, std::string_view token,
                                                   const DocumentArrival& arrival,
                                                   const Arrived& arrived) {
  // The expected hash is the one already in the row, so a source file that changed since it was
  // read does not pass as the original.
  auto written = write_original(data_dir, id, arrival.file, arrived.facts.hash);
  if (!written) {
    (void)withdraw_import(pool, data_dir, id, token);
  }
  return written;
}

// Needs a row freshly claimed with arrived.token. On a write error the row is withdrawn and the
// error returned; otherwise the row moves from received to stored.
std::expected<NewDocument, SourceError> finish_new(db::Pool& pool, const fs::path& data_dir,
                                                   const DocumentArrival& arrival,
                                                   const Arrived& arrived, NewDocument made) {
  MIREVAST_TRY(write_or_withdraw(pool, data_dir, made.id, arrived.token, arrival, arrived));
  // Matches nothing when a take-over has moved the row on meanwhile; that is still success.
  MIREVAST_TRY(run_on_pool(pool, [&](sqlite3* db) -> std::expected<void, db::DbError> {
    // Clearing import_writer retires the token, so a late withdrawal with it finds no row.
    MIREVAST_TRY(auto stmt, db::Statement::prepare(
                                db,
                                "UPDATE sources SET state = 'stored', import_writer = NULL, "
                                "updated_at = datetime('now') WHERE id = ? AND account_scope = ? "
                                "AND state = 'received' AND import_writer = ?"));
    stmt.bind_text(1, made.id).bind_text(2, arrival.scope).bind_text(3, arrived.token);
    return stmt.run();
  }));
  return made;
}

// An import of the same bytes that never finished (a crash, or damaged bytes on disk) is
// completed by this call under a token of its own.
std::expected<HeldDocument, SourceError> take_over(db::Pool& pool, const fs::path& data_dir,
                                                   const DocumentArrival& arrival,
                                                   const Arrived& arrived, std::string id) {
  MIREVAST_TRY(const std::string token, secure_token());
  // Putting a new token on the row shuts out the earlier writer: its withdrawal and its own update
  // to stored both ask for the old token and match nothing.
  MIREVAST_TRY(run_on_pool(pool, [&](sqlite3* db) -> std::expected<void, db::DbError> {
    MIREVAST_TRY(auto stmt,
                 db::Statement::prepare(db,
                                        "UPDATE sources SET import_writer = ? WHERE id = ? AND "
                                        "account_scope = ? AND state IN ('received', 'damaged')"));
    stmt.bind_text(1, token).bind_text(2, id).bind_text(3, arrival.scope);
    return stmt.run();
  }));
  // On failure a received row is deleted, but a damaged one stays, because the withdrawal asks for
  // state received.
  MIREVAST_TRY(write_or_withdraw(pool, data_dir, id, token, arrival, arrived));
  MIREVAST_TRY(run_on_pool(pool, [&](sqlite3* db) {
    // The stored state and the record of this arrival commit together, so neither is there without
    // the other.
    return db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
      MIREVAST_TRY(auto stmt,
                   db::Statement::prepare(
                       db,
                       "UPDATE sources SET state = 'stored', import_error = NULL, import_writer "
                       "= NULL, updated_at = datetime('now') WHERE id = ? AND account_scope = ? "
                       "AND state IN ('received', 'damaged')"));
      stmt.bind_text(1, id).bind_text(2, arrival.scope);
      MIREVAST_TRY(stmt.run());
      return record_arrival(db, id, arrival);
    });
  }));
  return HeldDocument{std::move(id)};
}

}  // namespace

std::expected<IngestOutcome, SourceError> ingest(db::Pool& pool, const fs::path& data_dir,
                                                 const DocumentArrival& arrival) {
  MIREVAST_TRY(std::string token, secure_token());
  // Read before the claim: an unreadable file ends the call while there is no row to withdraw.
  auto read = read_arrival_facts(arrival.file, arrival.declared_media_type);
  if (!read) {
    return std::unexpected(
        SourceError{SourceError::Kind::storage, platform::file_error_text(read.error())});
  }
  const Arrived arrived{std::move(*read), std::move(token)};
  MIREVAST_TRY(Claim claim, claim_with_retry(pool, arrival, arrived));
  if (auto* held = std::get_if<HeldDocument>(&claim)) {
    return std::move(*held);
  }
  // The claim left the row as it was; take_over draws a token of its own instead of using the one
  // in arrived.
  if (auto* unfinished = std::get_if<Unfinished>(&claim)) {
    return take_over(pool, data_dir, arrival, arrived, std::move(unfinished->id));
  }
  return finish_new(pool, data_dir, arrival, arrived, std::get<NewDocument>(std::move(claim)));
}

std::expected<StoredOriginal, SourceError> store_document_original(db::Pool& pool,
                                                                   const fs::path& data_dir,
                                                                   const DocumentArrival& arrival) {
  MIREVAST_TRY(const IngestOutcome outcome, ingest(pool, data_dir, arrival));
  if (const auto* held = std::get_if<HeldDocument>(&outcome)) {
    // Also true after a take-over, since ingest reports a completed older row as held.
    return StoredOriginal{held->id, true};
  }
  return StoredOriginal{std::get<NewDocument>(outcome).id, false};
}

std::expected<KeptOriginal, SourceError> keep_original(db::Pool& pool, const fs::path& data_dir,
                                                       const DocumentArrival& arrival) {
  MIREVAST_TRY(const StoredOriginal stored, store_document_original(pool, data_dir, arrival));
  // If this load fails the original stays stored all the same, and a repeated call finds it by its
  // hash.
  MIREVAST_TRY(Source source, load_source(pool, arrival.scope, stored.id));
  return KeptOriginal{std::move(source), stored.already_held};
}

std::expected<void, db::DbError> withdraw_import(db::Pool& pool, const fs::path& data_dir,
                                                 std::string_view id, std::string_view token) {
  MIREVAST_TRY(auto connection, pool.acquire());
  MIREVAST_TRY(auto stmt, db::Statement::prepare(connection.get(),
                                                 "DELETE FROM sources WHERE id = ? AND state = "
                                                 "'received' AND import_writer = ?"));
  stmt.bind_text(1, id).bind_text(2, token);
  MIREVAST_TRY(stmt.run());
  // The file goes only if this call deleted the row. With no row deleted, the file may belong to a
  // writer that took over or to a stored document. The count must be read on the connection that
  // ran the delete.
  if (sqlite3_changes(connection.get()) == 1) {
    std::error_code ignored;
    fs::remove(originals_folder(data_dir) / std::string(id), ignored);
  }
  return {};
}

}  // namespace mirevast::documents
