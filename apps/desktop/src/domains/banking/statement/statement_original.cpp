/*
 * Reads a statement file and keeps its original in the document archive, then later has the
 * archived text read. read_and_keep_statement comes first and returns the parsed rows together
 * with a StatementOriginal that says where the copy lies. The caller holds on to that original and
 * passes it to read_statement_text once the bookings are written.
 */
#include "domains/banking/statement/statement_original.hpp"

#include "base/try.hpp"
#include "base/utf8.hpp"
#include "domains/account/account_scope.hpp"
#include "domains/banking/banking_service.hpp"
#include "domains/documents/document_reading.hpp"
#include "domains/documents/import_writer.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::banking {

namespace {

constexpr std::string_view kCsvType = "text/csv";
// Declared for every format other than "csv", so a further format needs its own case where the
// file is kept.
constexpr std::string_view kWorkbookType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";

// The file as read: `path` holds the statement's bytes.
std::expected<StatementOriginal, BankingError> store_statement_original(
    runtime::AppState& state, const std::filesystem::path& path, const StatementFile& statement) {
  // The scope is settled before the file is kept, and the same value goes into the result, so the
  // later text reading looks in the account that holds the copy.
  MIREVAST_TRY(const std::string scope, from_result(account::require_memory_scope(state)));
  MIREVAST_TRY(const documents::KeptOriginal kept,
               from_result(documents::keep_original(
                   *state.pool, state.data_dir,
                   {.scope = scope,
                    .file = path,
                    .origin = documents::kBankingOrigin,
                    .file_name = statement.original_filename,
                    .declared_media_type = statement.format == "csv" ? kCsvType : kWorkbookType})));
  // stored_path is relative to the data folder. full_path is forced into valid UTF-8, so it may
  // differ from the real path where a folder name is not valid UTF-8.
  return StatementOriginal{
      .source_id = kept.source.id,
      .stored_path = kept.source.stored_path,
      .full_path = base::to_valid_utf8((state.data_dir / kept.source.stored_path).string()),
      .scope = scope,
      .unread = kept.unread()};
}

}  // namespace

std::expected<KeptStatement, BankingError> read_and_keep_statement(
    runtime::AppState& state, const std::filesystem::path& path, ImportProgress& progress) {
  auto statement = read_bank_statement(state.service<BankingService>().workbooks, path,
                                       [&](std::size_t done, std::size_t total) {
                                         progress.report(ImportPhase::reading, done, total);
                                       });
  if (!statement) {
    return std::unexpected(
        banking_error(BankingError::Kind::statement_unreadable, std::move(statement.error())));
  }
  // Comes after the reading, so an unreadable file returns above and leaves nothing in the
  // archive. The statement is moved only afterwards, since its file name and format are needed
  // here.
  MIREVAST_TRY(StatementOriginal original, store_statement_original(state, path, *statement));
  return KeptStatement{std::move(*statement), std::move(original)};
}

void read_statement_text(runtime::AppState& state, const StatementOriginal& original) {
  if (original.unread) {
    documents::read_document_later(state, {original.scope, original.source_id});
  }
}

}  // namespace mirevast::banking
