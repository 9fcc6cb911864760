#pragma once
// The statement an import works on: the file read, and kept in the account's document archive
// once per content. The archive's one copy is the original, with its table text read (again on
// every import) so the statement can be found by what it holds. Both imports keep it before
// they write any booking.

#include <expected>
#include <filesystem>
#include <string>

#include "domains/banking/banking_error.hpp"
#include "domains/banking/import_progress.hpp"
#include "domains/banking/statement_reader.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::banking {

struct StatementOriginal {
  std::string source_id;
  std::string stored_path;  // in the data folder: "sources/<id>"
  std::string full_path;    // the data folder joined with it
};

struct KeptStatement {
  StatementFile file;
  StatementOriginal original;
};

// The statement file read, its rows' reading told as progress, then its original kept.
std::expected<KeptStatement, BankingError> read_and_keep_statement(
    runtime::AppState& state, const std::filesystem::path& path, ImportProgress& progress);

}  // namespace mirevast::banking
