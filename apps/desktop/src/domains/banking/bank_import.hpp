#pragma once
// Importing a bank statement into the local database: the file read and its original archived,
// then one import row and every booking in one transaction, each with its suggested category.
// A booking the account already holds is counted as a duplicate and not stored again, so a
// repeated or overlapping statement adds nothing; identical bookings within one statement are
// numbered in file order and all kept. Refused in the shipped build, before the file is read.

#include <expected>
#include <filesystem>

#include "domains/banking/banking_error.hpp"
#include "domains/banking/import_summary.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::banking {

std::expected<BankImportSummary, BankingError> import_bank_statement(
    runtime::AppState& state, const std::filesystem::path& source_path);

}  // namespace mirevast::banking
