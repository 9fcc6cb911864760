/*
 * Reads the picked statement, stores its original in the account's document archive and saves the
 * text extracted from the archived copy, then returns both the bookings and where the original
 * lies. The work runs in that order and a failing step ends it with a BankingError, so a caller
 * holding a KeptStatement knows that parsing, storing and text reading went through. The database
 * pool and data folder come from the shared AppState.
 */
#include "domains/banking/statement_original.hpp"

#include <cstdint>
#include <span>
#include <variant>

#include "base/read_file.hpp"
#include "base/try.hpp"
#include "base/utf8.hpp"
#include "db/managed_file.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/documents/extracted_text_writer.hpp"
#include "domains/documents/import_writer.hpp"
#include "domains/documents/source_store.hpp"
#include "domains/documents/text_extraction.hpp"
#include "platform/file_error_text.hpp"
#include "runtime/app_dirs.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::banking {

namespace {

constexpr std::string_view kCsvType = "text/csv";
constexpr std::string_view kWorkbookType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

BankingError unreadable_original(std::string_view why) {
  return banking_error(BankingError::Kind::original_unreadable,
                       "Das Original im Archiv ist nicht lesbar: " + std::string(why));
}

// The archived copy as it lies on disk, never a path outside the archive's folder.
std::expected<std::string, BankingError> archived_bytes(const std::filesystem::path& data_dir,
                                                        const documents::Source& source) {
  // Three outcomes are possible: a refusal with its reason, a path, or neither, which is reported
  // below as a missing file.
  const db::ManagedFileOutcome checked =
      db::resolve_managed_file(data_dir, runtime::kSourcesFolder, source.stored_path);
  if (const auto* refused = std::get_if<db::ManagedFileRefused>(&checked)) {
    return std::unexpected(unreadable_original(refused->reason));
  }
  const auto* path = std::get_if<std::filesystem::path>(&checked);
  if (path == nullptr) {
    return std::unexpected(unreadable_original(
        platform::file_error_text(std::make_error_code(std::errc::no_such_file_or_directory))));
  }
  auto bytes = base::read_whole_file(*path);
  if (!bytes) {
    return std::unexpected(unreadable_original(platform::file_error_text(bytes.error())));
  }
  return std::move(*bytes);
}

std::expected<void, BankingError> read_table_text(runtime::AppState& state, std::string_view scope,
                                                  const documents::Source& source) {
  // The text is taken from the archived copy instead of the bytes in memory, so this also shows
  // that the copy can be read back.
  MIREVAST_TRY(const std::string bytes, archived_bytes(state.data_dir, source));
  // The span borrows from bytes, which therefore has to stay alive through the call.
  const documents::ExtractionOutcome outcome = documents::extract_document_text(
      *state.platform.pdf,
      std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()),
      source.media_type);
  // Acquired after the file is read and its text extracted, so that slow work does not hold a
  // pooled connection.
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(
      from_result(documents::save_extracted_text(connection.get(), scope, source.id, outcome)));
  return {};
}

std::expected<StatementOriginal, BankingError> store_statement_original(
    runtime::AppState& state, const StatementFile& statement) {
  // Comes first because the archive files documents under a scope; without one nothing is stored.
  MIREVAST_TRY(const std::string scope, from_result(account::require_memory_scope(state)));
  db::Pool& pool = *state.pool;
  MIREVAST_TRY(const documents::StoredOriginal stored,
               from_result(documents::store_document_original(
                   pool, state.data_dir,
                   {.scope = scope,
                    .bytes = statement.content,
                    .origin = documents::kBankingOrigin,
                    .file_name = statement.original_filename,
                    .declared_media_type = statement.format == "csv" ? kCsvType : kWorkbookType})));
  // Storing yields an id, while reading the copy needs its stored path and media type, so the
  // record is loaded by that id.
  MIREVAST_TRY(const documents::Source source,
               from_result(documents::load_source(pool, scope, stored.id)));
  MIREVAST_TRY(read_table_text(state, scope, source));
  // Loaded again after the text was saved, so the returned id and path come from the record as it
  // stands then.
  MIREVAST_TRY(const documents::Source kept,
               from_result(documents::load_source(pool, scope, stored.id)));
  return StatementOriginal{
      .source_id = kept.id,
      .stored_path = kept.stored_path,
      .full_path = base::to_valid_utf8((state.data_dir / kept.stored_path).string())};
}

}  // namespace

std::expected<KeptStatement, BankingError> read_and_keep_statement(
    runtime::AppState& state, const std::filesystem::path& path, ImportProgress& progress) {
  // The callback holds progress by reference, which is fine as it is used during this call. It
  // passes on row counts under the reading phase.
  auto statement =
      read_bank_statement(state.platform.workbooks, path, [&](std::size_t done, std::size_t total) {
        progress.report(ImportPhase::reading, done, total);
      });
  if (!statement) {
    return std::unexpected(
        banking_error(BankingError::Kind::statement_unreadable, std::move(statement.error())));
  }
  // Reached just with a parsed statement, so a file that cannot be read as bookings is not
  // archived. The original is stored before the statement is moved into the result, since storing
  // still needs it.
  MIREVAST_TRY(StatementOriginal original, store_statement_original(state, *statement));
  return KeptStatement{std::move(*statement), std::move(original)};
}

}  // namespace mirevast::banking
