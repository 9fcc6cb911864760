/*
 * Takes an uploaded file from the command's arguments to a stored and read document. add_document
 * checks size and write scope first, and a refusal there stores nothing; then it stores the
 * original, logs the change, reads the text and loads the record again for the answer. An error
 * after storing reports on the later step and does not undo the import.
 */
#include "domains/documents/import_commands.hpp"

#include <system_error>

#include "base/read_file.hpp"
#include "base/try.hpp"
#include "commands/args.hpp"
#include "commands/call_file.hpp"
#include "domains/account/account_error_commands.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/documents/document_audit.hpp"
#include "domains/documents/document_reading.hpp"
#include "domains/documents/import_writer.hpp"
#include "domains/documents/source_error.hpp"
#include "domains/documents/source_error_commands.hpp"
#include "domains/documents/source_store.hpp"
#include "platform/file_error_text.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::documents {

namespace {

using Failure = std::unexpected<commands::CommandError>;

// The record as it stands now; a failed read reports the database's own text, since the file
// is stored by then and a retry finds it held.
std::expected<Source, commands::CommandError> read_record(db::Pool& pool, std::string_view id,
                                                          std::string_view scope) {
  auto source = load_source(pool, scope, id);
  if (!source) {
    return Failure(to_failure(source.error()));
  }
  return std::move(*source);
}

std::int64_t passage_count(db::Pool& pool, std::string_view id) {
  // Without a connection the count is 0, so an import that is already stored does not fail over a
  // number meant for display.
  auto connection = pool.acquire();
  return connection ? count_passages(connection->get(), id) : 0;
}

}  // namespace

std::optional<std::string> upload_size_refusal(std::size_t byte_count) {
  if (byte_count == 0) {
    return "Die Datei ist leer.";
  }
  // The limit itself is allowed: 67,108,864 bytes pass, one more is refused.
  if (byte_count > kMaxUploadBytes) {
    return commands::file_too_large_text(kMaxUploadBytes);
  }
  return std::nullopt;
}

std::expected<AddedDocument, commands::CommandError> add_document(runtime::AppState& state,
                                                                  DocumentUpload upload) {
  std::error_code unknown;
  // Asked of the file system, so an oversized file is refused without being loaded. The overload
  // with an error code does not throw.
  const std::uintmax_t size = std::filesystem::file_size(upload.file, unknown);
  if (unknown) {
    return Failure(
        to_failure(SourceError{SourceError::Kind::storage, platform::file_error_text(unknown)}));
  }
  if (auto refusal = upload_size_refusal(size)) {
    return Failure(commands::command_error(std::move(*refusal)));
  }
  // The scope found here is used for storing, logging and reading alike, so the whole call stays
  // with one account.
  auto scope = account::require_write_scope(state);
  if (!scope) {
    return Failure(to_failure(scope.error()));
  }
  db::Pool& pool = *state.pool;
  auto stored = store_document_original(pool, state.data_dir,
                                        {.scope = *scope,
                                         .file = upload.file,
                                         .origin = kUploadOrigin,
                                         .file_name = upload.file_name,
                                         .declared_media_type = upload.declared_media_type});
  if (!stored) {
    return Failure(to_failure(stored.error()));
  }
  // Logged right after storing, so the entry does not depend on whether reading succeeds. A file
  // that was already held is logged as well.
  audit_document_change(pool, *scope, kDocumentAddAction, stored->id, upload.file_name,
                        static_cast<std::int64_t>(size));
  // The state in this record decides whether the text is read at all, and the reading itself is
  // given the record.
  MIREVAST_TRY(Source source, read_record(pool, stored->id, *scope));
  std::optional<std::string> note;
  // Bytes already read in full are not read again; every other state is read afresh.
  const bool read_before =
      stored->already_held && source.state == source_state_name(SourceState::extracted);
  // A document held as failed or partially extracted gets another reading when it is sent again.
  // When reading is skipped, the returned note stays empty and the passages already stored are
  // counted.
  if (!read_before) {
    // The call's own file is read, as the archive holds it; text recognition then reads the
    // stored original, so that these bytes are let go first.
    auto bytes = base::read_whole_file(upload.file, kMaxUploadBytes);
    // The limit is passed again, since the size above was taken at an earlier moment.
    if (!bytes) {
      return Failure(to_failure(SourceError{SourceError::Kind::original_unreadable,
                                            platform::file_error_text(bytes.error())}));
    }
    // The bytes are handed over and must not be used after this call. The abandoned pointer may be
    // null, as it is by default in DocumentUpload.
    auto read = read_document_text(state, *scope, source, std::move(*bytes),
                                   {.abandoned = upload.caller_gone});
    if (!read) {
      return Failure(to_failure(read.error()));
    }
    note = std::move(*read);
    // Loaded again because reading may change the stored state; the record from before would
    // answer with the old one.
    MIREVAST_TRY(source, read_record(pool, stored->id, *scope));
  }
  return AddedDocument{.source = std::move(source),
                       .already_held = stored->already_held,
                       .extraction_note = std::move(note),
                       .passages = passage_count(pool, stored->id)};
}

Json added_document_json(const AddedDocument& added) {
  // An absent note becomes JSON null, so the key is present either way.
  return Json{{"source", source_json(added.source)},
              {"alreadyHeld", added.already_held},
              {"extractionNote", added.extraction_note ? Json(*added.extraction_note) : Json()},
              {"passages", added.passages}};
}

commands::Outcome add_document_command(commands::Call& call) {
  // Each argument stays in a local until the end of the command, because DocumentUpload holds
  // views of the name and type and a path into the sent file. The first argument that cannot be
  // read ends the command before anything is stored.
  MIREVAST_TRY(const std::string file_name, commands::upload_file_name(call));
  MIREVAST_TRY(const auto declared, commands::optional_text(call, "declaredMediaType"));
  MIREVAST_TRY(const commands::CallFile sent, commands::sent_file(call));
  MIREVAST_TRY(runtime::AppState* const state, commands::require_state(call));
  MIREVAST_TRY(const AddedDocument added,
               add_document(*state, {file_name, declared, sent.path(), call.caller_gone.get()}));
  return added_document_json(added);
}

}  // namespace mirevast::documents
