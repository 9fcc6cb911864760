#include "domains/documents/extracted_text_writer.hpp"

#include <functional>
#include <vector>

#include "base/try.hpp"
#include "db/immediate_transaction.hpp"
#include "db/statement.hpp"
#include "domains/documents/passage_store.hpp"
#include "domains/documents/source_store.hpp"

namespace mirevast::documents {

namespace {

// A missing row (the document is not in this account) leaves the transaction as the layer's
// row-not-found error, which document_lookup_error turns into its own case.
std::expected<void, SourceError> in_document_transaction(
    sqlite3* db, std::string_view scope, std::string_view source_id,
    const std::function<std::expected<void, db::DbError>()>& work) {
  const auto done = db::in_immediate_transaction(db, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(const bool exists, source_exists(db, source_id, scope));
    if (!exists) {
      return std::unexpected(db::row_not_found_error());
    }
    MIREVAST_TRY(delete_passages(db, scope, source_id));
    return work();
  });
  if (!done) {
    return std::unexpected(document_lookup_error(done.error()));
  }
  return {};
}

// Passages read out of the file: the document's own extractor and this build's version.
std::expected<void, SourceError> store_read_text(sqlite3* db, std::string_view scope,
                                                 std::string_view source_id,
                                                 const std::vector<ExtractedPassage>& passages,
                                                 const std::optional<std::string>& unread_note) {
  return in_document_transaction(db, scope, source_id, [&]() -> std::expected<void, db::DbError> {
    for (const ExtractedPassage& passage : passages) {
      MIREVAST_TRY(insert_passage(db, source_id, passage));
    }
    MIREVAST_TRY(auto stmt, db::Statement::prepare(
                                db,
                                "UPDATE sources SET state = ?, extractor = ?, extractor_version = "
                                "?, extraction_error = ?, updated_at = datetime('now') WHERE id = "
                                "? AND account_scope = ?"));
    const SourceState state =
        unread_note ? SourceState::partially_extracted : SourceState::extracted;
    stmt.bind_text(1, source_state_name(state))
        .bind_text(2, kTextExtractor)
        .bind_text(3, kExtractorVersion)
        .bind_optional_text(4, unread_note)
        .bind_text(5, source_id)
        .bind_text(6, scope);
    return stmt.run();
  });
}

std::expected<std::optional<std::string>, SourceError> store_failure(sqlite3* db,
                                                                     std::string_view scope,
                                                                     std::string_view source_id,
                                                                     SourceState state,
                                                                     const std::string& reason) {
  MIREVAST_TRY(set_extraction_error(db, scope, source_id, state, reason));
  return reason;
}

}  // namespace

std::expected<void, SourceError> set_extraction_error(sqlite3* db, std::string_view scope,
                                                      std::string_view source_id, SourceState state,
                                                      std::string_view reason) {
  if (!is_extraction_failure_state(state)) {
    return std::unexpected(SourceError{SourceError::Kind::not_a_failure_state, {}});
  }
  return in_document_transaction(db, scope, source_id, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(auto stmt, db::Statement::prepare(
                                db,
                                "UPDATE sources SET state = ?, extraction_error = ?, updated_at "
                                "= datetime('now') WHERE id = ? AND account_scope = ?"));
    stmt.bind_text(1, source_state_name(state))
        .bind_text(2, reason)
        .bind_text(3, source_id)
        .bind_text(4, scope);
    return stmt.run();
  });
}

std::expected<std::optional<std::string>, SourceError> save_extracted_text(
    sqlite3* db, std::string_view scope, std::string_view source_id,
    const ExtractionOutcome& outcome) {
  if (const auto* extracted = std::get_if<Extracted>(&outcome)) {
    MIREVAST_TRY(store_read_text(db, scope, source_id, extracted->passages, std::nullopt));
    return std::nullopt;
  }
  if (const auto* partial = std::get_if<PartiallyExtracted>(&outcome)) {
    MIREVAST_TRY(store_read_text(db, scope, source_id, partial->passages, partial->note));
    return partial->note;
  }
  if (const auto* unsupported = std::get_if<Unsupported>(&outcome)) {
    return store_failure(db, scope, source_id, SourceState::unsupported, unsupported->reason);
  }
  if (const auto* failed = std::get_if<Failed>(&outcome)) {
    return store_failure(db, scope, source_id, SourceState::failed, failed->reason);
  }
  return store_failure(db, scope, source_id, SourceState::needs_text_recognition,
                       std::get<NeedsTextRecognition>(outcome).reason);
}

}  // namespace mirevast::documents
