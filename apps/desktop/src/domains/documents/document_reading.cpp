/*
 * Takes a stored document from its bytes to saved text: extract, save text and state, load the
 * record again and, if its new state asks for it, run text recognition. Background reading sends
 * documents still in the "stored" state down the same path, one after another. The state in the
 * database connects these steps, so the save has to be finished before the record is loaded again.
 */
#include "domains/documents/document_reading.hpp"

#include "base/try.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "domains/documents/document_recognition.hpp"
#include "domains/documents/documents_being_read.hpp"
#include "domains/documents/extracted_text_writer.hpp"
#include "domains/documents/source_store.hpp"
#include "domains/documents/text_extraction.hpp"
#include "logging/logging.hpp"
#include "runtime/app_state.hpp"
#include "runtime/task_pool.hpp"

namespace mirevast::documents {

namespace {

constexpr std::string_view kTarget = "mirevast::documents";

// The record again when reading left a picture of text, in whole or in part, for text
// recognition; a record that cannot be read again is left as reading left it.
std::optional<Source> awaiting_recognition(db::Pool& pool, std::string_view scope,
                                           std::string_view id) {
  auto source = load_source(pool, scope, id);
  if (source && (source->state == source_state_name(SourceState::partially_extracted) ||
                 source->state == source_state_name(SourceState::needs_text_recognition))) {
    return std::move(*source);
  }
  return std::nullopt;
}

}  // namespace

std::expected<std::optional<std::string>, SourceError> read_document_text(
    runtime::AppState& state, std::string_view scope, const Source& source, std::string bytes,
    const RecognitionBudget& budget) {
  // Lives until the function returns, so it spans recognition as well as extraction.
  const ReadingMark reading(state, source.id);
  db::Pool& pool = *state.pool;
  // No connection is held while the file is read: a long PDF would keep it from others.
  const ExtractionOutcome outcome = extract_document_text(
      *state.platform.pdf,
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
      source.media_type);
  // Swapping with an empty string frees the memory now, where clear() could keep it. The outcome
  // is used after this, so it must not point into the bytes.
  std::string().swap(bytes);
  std::optional<std::string> note;
  {
    // The enclosing block gives the connection back before recognition starts, which may take long
    // and gets its own from the pool.
    auto connection = pool.acquire();
    if (!connection) {
      return std::unexpected(source_error(connection.error()));
    }
    MIREVAST_TRY(note, save_extracted_text(connection->get(), scope, source.id, outcome));
  }
  // The caller's source still holds the state from before the save, so the record is loaded again.
  // The note from recognition then replaces the one from extraction.
  if (auto awaiting = awaiting_recognition(pool, scope, source.id)) {
    MIREVAST_TRY(note, recognise_original(state, scope, *awaiting, budget));
  }
  return note;
}

std::expected<std::vector<UnreadDocument>, db::DbError> unread_documents(db::Pool& pool) {
  MIREVAST_TRY(auto connection, pool.acquire());
  MIREVAST_TRY(auto stmt, db::Statement::prepare(connection.get(),
                                                 "SELECT account_scope, id FROM sources WHERE "
                                                 "state = 'stored' ORDER BY created_at, id"));
  return db::read_rows(stmt, [](const db::Statement& row) {
    return UnreadDocument{row.column_text(0), row.column_text(1)};
  });
}

void read_unread_documents(runtime::AppState& state, std::span<const UnreadDocument> documents,
                           const std::atomic<bool>* stop) {
  for (const UnreadDocument& document : documents) {
    if (stop != nullptr && stop->load()) {
      return;
    }
    // The lambda gives MIREVAST_TRY something to return from: a failure ends this document only,
    // and the loop goes on with the next.
    auto read = [&]() -> std::expected<void, SourceError> {
      // Loaded anew because the list may have been drawn up long before this document's turn.
      MIREVAST_TRY(const Source source, load_source(*state.pool, document.scope, document.id));
      if (source.state != source_state_name(SourceState::stored)) {
        return {};  // read since by an import of the same file
      }
      MIREVAST_TRY(std::string bytes, read_stored_original(state.data_dir, source));
      MIREVAST_TRY(
          read_document_text(state, document.scope, source, std::move(bytes), {.abandoned = stop}));
      return {};
    }();
    if (!read) {
      logging::warn(kTarget, "document left unread by an earlier run could not be read",
                    {{"source", document.id}, {"error", describe(read.error())}});
    }
  }
}

// Without a task pool the document is read before this returns, and no stop flag applies.
void read_document_later(runtime::AppState& state, UnreadDocument document) {
  if (state.tasks == nullptr) {
    read_unread_documents(state, std::span(&document, 1));
    return;
  }
  // The task owns its document, so the span over it stays valid while it runs. The state is
  // captured by reference and must outlive the task.
  state.tasks->spawn_blocking([&state, document = std::move(document)] {
    read_unread_documents(state, std::span(&document, 1), &state.tasks->stopping());
  });
}

}  // namespace mirevast::documents
