#pragma once
// Banking in the signed-in account's organisation at the hosted backend: its statement imports
// and its transaction categories as the backend's rows and as the front end's records (the same
// values under camelCase keys), and the one call that imports a statement there. Every read is
// one request for the whole list, no paging.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/record_form.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/hosted_settings.hpp"
#include "domains/banking/import_summary.hpp"

namespace mirevast::banking {

// One row of "banking_imports".
struct BankImportRow {
  std::string id;
  std::string original_filename;
  std::string storage_path;
  std::string format;
  std::string imported_at;
  std::int64_t row_count = 0;
};

// One row of "banking_transaction_categories".
struct TransactionCategoryRow {
  std::string id;
  std::string name;
  bool is_system_default = false;
};

const base::RecordForm<BankImportRow>& bank_import_row_form();
const base::RecordForm<TransactionCategoryRow>& transaction_category_row_form();

// {"id", "originalFilename", "storagePath", "format", "importedAt", "rowCount"} each.
std::vector<Json> map_bank_import_rows(const std::vector<BankImportRow>& rows);
// {"id", "name", "isSystemDefault"} each.
std::vector<Json> map_transaction_category_rows(const std::vector<TransactionCategoryRow>& rows);

// Newest import first.
std::expected<std::vector<BankImportRow>, cloud::CloudError> fetch_cloud_bank_imports(
    const cloud::CloudSettings& settings, std::string_view access_token);

// By name.
std::expected<std::vector<TransactionCategoryRow>, cloud::CloudError>
fetch_cloud_transaction_categories(const cloud::CloudSettings& settings,
                                   std::string_view access_token);

struct HostedStatement {
  std::string_view original_filename;
  std::string_view storage_path;
  std::string_view format;
  Json transactions;  // one statement-row object per row, in row order
  std::string_view fingerprint;
};

// "create_banking_import" for the organisation; the backend decides which bookings are new.
std::expected<ImportOutcomeRow, cloud::CloudError> create_banking_import(
    const cloud::CloudSettings& settings, std::string_view access_token, HostedStatement statement);

}  // namespace mirevast::banking
