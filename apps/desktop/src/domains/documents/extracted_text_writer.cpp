/*
 * Turns the outcome of a reading into database writes. The outcome's alternative picks the path:
 * those that bring text go through replace_text, those that do not go through
 * set_extraction_error, and recognised text joins the first path with its own extractor name. The
 * extraction_error column holds failure reasons as well as cautions on documents that were read,
 * so a text in it does not by itself mean failure; the state decides that.
 */
#include "domains/documents/extracted_text_writer.hpp"

#include <functional>
#include <vector>

#include "base/try.hpp"
#include "db/statement.hpp"
#include "domains/documents/document_transaction.hpp"
#include "domains/documents/passage_store.hpp"
#include "domains/documents/source_store.hpp"

namespace mirevast::documents {

namespace {

// All passages of the document are replaced; the state, the extractor with this build's version
// and the note go with them. The state is set while the document has no passages: a state that
// makes it readable re-marks every passage in the search index, which for a long text held the
// whole index's pages a second time in memory, so the new passages go in already marked.
std::expected<void, SourceError> replace_text(sqlite3* db, std::string_view scope,
                                              std::string_view source_id,
                                              const std::vector<ExtractedPassage>& passages,
                                              SourceState state, std::string_view extractor,
                                              const std::optional<std::string_view>& note) {
  // A failing step leaves the lambda with its error, which is how the transaction learns that the
  // replacement did not complete; no step here may swallow its error.
  return in_document_transaction(db, scope, source_id, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(delete_passages(db, scope, source_id));
    MIREVAST_TRY(set_document_reading(db, scope, source_id, state, extractor, note));
    // insert_passages takes the document id without the scope, unlike the two steps before it.
    return insert_passages(db, source_id, passages);
  });
}

// A document that could not be read is still a successful call here: the reason comes back as the
// value, and the error side is kept for a write that failed.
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
  // Checked before the transaction opens, so a refused state such as extracted changes nothing.
  // Without it, a document could lose its passages and still be marked as readable.
  if (!is_extraction_failure_state(state)) {
    return std::unexpected(SourceError{SourceError::Kind::not_a_failure_state, {}});
  }
  return in_document_transaction(db, scope, source_id, [&]() -> std::expected<void, db::DbError> {
    // Passages of an earlier, successful reading go as well: a document with 12 passages whose new
    // reading fails ends with none.
    MIREVAST_TRY(delete_passages(db, scope, source_id));
    MIREVAST_TRY(auto stmt, db::Statement::prepare(
                                db,
                                "UPDATE sources SET state = ?, extraction_error = ?, updated_at "
                                "= datetime('now') WHERE id = ? AND account_scope = ?"));
    // The binds follow the question marks: state, reason, id, scope. With the scope in the WHERE
    // clause, an id of another account matches no row.
    stmt.bind_text(1, source_state_name(state))
        .bind_text(2, reason)
        .bind_text(3, source_id)
        .bind_text(4, scope);
    return stmt.run();
  });
}

std::expected<void, SourceError> save_recognised_text(sqlite3* db, std::string_view scope,
                                                      std::string_view source_id,
                                                      const std::vector<ExtractedPassage>& passages,
                                                      std::string_view caution) {
  // Since the state becomes extracted, add_document does not read the same bytes again when the
  // user hands them in a second time.
  return replace_text(db, scope, source_id, passages, SourceState::extracted, kRecognitionExtractor,
                      caution);
}

std::expected<void, SourceError> set_extraction_note(sqlite3* db, std::string_view scope,
                                                     std::string_view source_id,
                                                     std::string_view note) {
  // Unlike set_extraction_error this looks at no state, so a document that was read keeps its
  // passages and may carry a new note.
  return in_document_transaction(db, scope, source_id, [&]() -> std::expected<void, db::DbError> {
    MIREVAST_TRY(auto stmt,
                 db::Statement::prepare(db,
                                        "UPDATE sources SET extraction_error = ?, updated_at = "
                                        "datetime('now') WHERE id = ? AND account_scope = ?"));
    stmt.bind_text(1, note).bind_text(2, source_id).bind_text(3, scope);
    return stmt.run();
  });
}

// Two layers of result: the outer error means that storing failed, the inner optional is the text
// for the user.
std::expected<std::optional<std::string>, SourceError> save_extracted_text(
    sqlite3* db, std::string_view scope, std::string_view source_id,
    const ExtractionOutcome& outcome) {
  // An empty passage list takes this path too, so an empty text file ends as extracted with no
  // passages and no note.
  if (const auto* extracted = std::get_if<Extracted>(&outcome)) {
    MIREVAST_TRY(replace_text(db, scope, source_id, extracted->passages, SourceState::extracted,
                              kTextExtractor, std::nullopt));
    return std::nullopt;
  }
  // Counts as a reading that gave text: the passages are stored, and the same note is both saved
  // and returned.
  if (const auto* partial = std::get_if<PartiallyExtracted>(&outcome)) {
    MIREVAST_TRY(replace_text(db, scope, source_id, partial->passages,
                              SourceState::partially_extracted, kTextExtractor, partial->note));
    return partial->note;
  }
  if (const auto* unsupported = std::get_if<Unsupported>(&outcome)) {
    return store_failure(db, scope, source_id, SourceState::unsupported, unsupported->reason);
  }
  if (const auto* failed = std::get_if<Failed>(&outcome)) {
    return store_failure(db, scope, source_id, SourceState::failed, failed->reason);
  }
  // The one alternative left is taken without a test. If the variant gains another, it needs its
  // own branch above, since std::get throws on an alternative that is not held.
  return store_failure(db, scope, source_id, SourceState::needs_text_recognition,
                       std::get<NeedsTextRecognition>(outcome).reason);
}

}  // namespace mirevast::documents
