/*
 * Deletes a document with all versions in its chain in two stages. First the rows go, in one
 * transaction that also leaves a note for each version's stored original; then the removal of each
 * original is finished from the list read beforehand. The notes bridge the gap: if the second
 * stage stops halfway, retry_pending_source_deletions can take up what is outstanding. An original
 * that stays on disk is therefore reported in the outcome, not as an error.
 */
#include "domains/documents/source_deletion.hpp"

#include <vector>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/statement.hpp"
#include "domains/account/pending_removals.hpp"
#include "domains/documents/document_transaction.hpp"
#include "domains/documents/version_chain.hpp"
#include "logging/logging.hpp"

namespace mirevast::documents {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kTarget = "mirevast::documents";

// The note saves the stored path, which would otherwise vanish with the row. If a note for this
// source already exists it is left as it is, and the row is deleted all the same. The delete also
// tests the scope, so a row of another account is not touched.
std::expected<void, db::DbError> note_and_delete(sqlite3* db, std::string_view scope,
                                                 const Source& version) {
  MIREVAST_TRY(auto note, db::Statement::prepare(
                              db,
                              "INSERT INTO pending_source_deletions (source_id, account_scope, "
                              "stored_path)\nVALUES (?, ?, ?)\nON CONFLICT(source_id) DO NOTHING"));
  note.bind_text(1, version.id).bind_text(2, scope).bind_text(3, version.stored_path);
  MIREVAST_TRY(note.run());
  MIREVAST_TRY(auto row, db::Statement::prepare(
                             db, "DELETE FROM sources WHERE id = ? AND account_scope = ?"));
  row.bind_text(1, version.id).bind_text(2, scope);
  return row.run();
}

// Newest first; the notes and the row deletes commit together or not at all.
std::expected<std::vector<Source>, SourceError> delete_rows(db::Pool& pool, std::string_view scope,
                                                            std::string_view id) {
  auto connection = pool.acquire();
  if (!connection) {
    return std::unexpected(source_error(connection.error()));
  }
  sqlite3* const db = connection->get();
  // The chain is read while the rows still exist; the copies returned at the end carry the ids and
  // paths that the second stage needs.
  auto versions = version_chain(db, scope, id);
  if (!versions) {
    return std::unexpected(document_lookup_error(versions.error()));
  }
  auto deleted = db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    for (const Source& version : *versions) {
      MIREVAST_TRY(note_and_delete(db, scope, version));
    }
    return {};
  });
  if (!deleted) {
    return std::unexpected(source_error(deleted.error()));
  }
  // Reached only once the transaction has succeeded; a failed one has returned above.
  count_search_words_after_commit(db);
  return std::move(*versions);
}

}  // namespace

Json deletion_outcome_json(const DeletionOutcome& outcome) {
  return Json{{"originalRemoved", outcome.original_removed}, {"reason", or_null(outcome.reason)}};
}

std::expected<DeletionOutcome, SourceError> delete_source(db::Pool& pool, const fs::path& data_dir,
                                                          std::string_view scope,
                                                          std::string_view id) {
  MIREVAST_TRY(const std::vector<Source> versions, delete_rows(pool, scope, id));
  DeletionOutcome outcome;
  // original_removed turns false with the first reason and so blocks later ones. If the second and
  // third of three versions fail to go, the outcome names the second.
  const auto keep_first = [&](std::string text) {
    if (outcome.original_removed) {
      outcome = DeletionOutcome{false, std::move(text)};
    }
  };
  for (const Source& version : versions) {
    // The result has two layers: an error means the removal could not be recorded as finished, a
    // string inside a success says why the original is still there, and an empty success means it
    // is done.
    auto finished =
        account::finish_document_removal(pool, data_dir, version.id, version.stored_path);
    if (!finished) {
      // The rows are gone for good; reporting an error now would invite a retry that finds
      // nothing. The notes left wait for the start-up retry.
      logging::warn(kTarget, "deletion note could not be finished; start-up retries it",
                    {{"error", finished.error().message}, {"source", version.id}});
      keep_first(describe(source_error(finished.error())));
      break;
    }
    if (*finished) {
      logging::warn(kTarget, "original still on disk; deletion outstanding",
                    {{"reason", **finished}, {"source", version.id}});
      // No break here: one original that stays on disk does not keep the older versions from being
      // tried. The text is moved last, after the log line has used it.
      keep_first(std::move(**finished));
    }
  }
  return outcome;
}

std::expected<DeletionRetryReport, SourceError> retry_pending_source_deletions(
    db::Pool& pool, const fs::path& data_dir) {
  // Works from the stored notes alone and needs no document id. The report carries just the number
  // of outstanding removals, so their details end here.
  auto finished = account::finish_pending_document_removals(pool, data_dir, std::nullopt);
  if (!finished) {
    return std::unexpected(source_error(finished.error()));
  }
  return DeletionRetryReport{finished->removed, finished->outstanding.size()};
}

}  // namespace mirevast::documents
