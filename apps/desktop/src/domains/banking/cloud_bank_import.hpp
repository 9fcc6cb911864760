#pragma once
// Importing a bank statement into the signed-in account's organisation at the hosted backend:
// the file read and its original archived here, then the statement with a suggested category, a
// booking identity and an account key per booking and the statement's fingerprint, in pages
// (statement_pages.hpp); the backend decides which bookings are new and answers the counts,
// which are passed on and recorded in the local audit log. A statement of several pages is
// noted as unfinished until its last page is in (unfinished_cloud_imports.hpp).

#include <expected>
#include <filesystem>
#include <string_view>

#include "cloud/hosted_settings.hpp"
#include "domains/banking/banking_error.hpp"
#include "domains/banking/import_summary.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::banking {

// The settings and the signed-in session's access token, both checked by the caller.
struct CloudAccount {
  const cloud::CloudSettings& settings;
  std::string_view access_token;
};

std::expected<CloudBankImportSummary, BankingError> import_bank_statement_cloud(
    runtime::AppState& state, const CloudAccount& account,
    const std::filesystem::path& source_path);

}  // namespace mirevast::banking
