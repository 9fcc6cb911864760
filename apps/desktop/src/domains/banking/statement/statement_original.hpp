#pragma once
// The statement an import works on: the file read, and kept in the account's document archive
// once per content, before any booking is written. The archive's one copy is the original, its
// table text read so the statement can be found by what it holds: once the import has written
// its bookings, on the blocking pool, since indexing a long statement's text costs as much as
// the import itself; and once per content, since the same bytes give the same text.

#include <expected>
#include <filesystem>
#include <string>

#include "domains/banking/banking_error.hpp"
#include "domains/banking/import_progress.hpp"
#include "domains/banking/statement/statement_reader.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::banking {

struct StatementOriginal {
  std::string source_id;
  std::string stored_path;  // in the data folder: "sources/<id>"
  std::string full_path;    // the data folder joined with it
  std::string scope;        // the archive's account
  bool unread = false;      // its text not read yet
};

struct KeptStatement {
  StatementFile file;
  StatementOriginal original;
};

// The statement file read, its rows' reading told as progress, then its original kept.
std::expected<KeptStatement, BankingError> read_and_keep_statement(
    runtime::AppState& state, const std::filesystem::path& path, ImportProgress& progress);

// Once the import is done: the original's text read, unless it has been.
void read_statement_text(runtime::AppState& state, const StatementOriginal& original);

}  // namespace mirevast::banking
