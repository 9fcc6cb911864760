#pragma once
// Banking in the signed-in account's organisation at the hosted backend: its statement imports,
// its bookings and its transaction categories as the backend's rows and as the front end's
// records (the same values under camelCase keys), and the calls that import a statement there:
// the import function, the later pages' bookings written into the bookings table, and the
// import's row count set once they are all in. Every list is read page by page
// (cloud/every_page.hpp), since it can hold more than the service answers at once: a category
// lost to that cap would leave bookings uncategorised.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "base/list_window.hpp"
#include "base/record_form.hpp"
#include "cloud/cloud_error.hpp"
#include "cloud/every_page.hpp"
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

// One row of "banking_transactions".
struct BankTransactionRow {
  std::string id;
  std::string bank_import_id;
  std::string occurred_on;
  std::string description;
  std::int64_t amount_cents = 0;
  std::string currency;
  std::string direction;  // "income" or "expense" as imported; other texts are kept as they are
  std::optional<std::string> category_id;
  std::optional<std::int64_t> category_confidence_pct;
  std::string created_at;
};

// One row of "banking_transaction_categories".
struct TransactionCategoryRow {
  std::string id;
  std::string name;
  bool is_system_default = false;
};

const base::RecordForm<BankImportRow>& bank_import_row_form();
const base::RecordForm<BankTransactionRow>& bank_transaction_row_form();
const base::RecordForm<TransactionCategoryRow>& transaction_category_row_form();

// {"id", "originalFilename", "storagePath", "format", "importedAt", "rowCount"} each (a cut-off
// import gets its "incomplete" from unfinished_cloud_imports.hpp).
std::vector<Json> map_bank_import_rows(const std::vector<BankImportRow>& rows);
// {"id", "bankImportId", "occurredOn", "description", "amountCents", "currency", "direction",
// "categoryId", "categoryConfidencePct", "createdAt"}.
Json cloud_bank_transaction_json(const BankTransactionRow& row);
// Those records as the text of one JSON array, written straight out.
std::string cloud_bank_transactions_json_text(const std::vector<BankTransactionRow>& rows);
// {"id", "name", "isSystemDefault"} each.
std::vector<Json> map_transaction_category_rows(const std::vector<TransactionCategoryRow>& rows);

// Newest import first.
std::expected<std::vector<BankImportRow>, cloud::CloudError> fetch_cloud_bank_imports(
    const cloud::CloudSettings& settings, std::string_view access_token);

// "occurred_on" from `from` to `to`, both included, oldest first; the bounds go as query values,
// so that neither can add a filter.
std::expected<std::vector<BankTransactionRow>, cloud::CloudError>
fetch_cloud_bank_transactions_in_range(const cloud::CloudSettings& settings,
                                       std::string_view access_token, std::string_view from,
                                       std::string_view to);

// The first `limit` bookings of that range and the backend's count of all of them.
std::expected<cloud::CountedRows<BankTransactionRow>, cloud::CloudError>
fetch_cloud_bank_transactions_page(const cloud::CloudSettings& settings,
                                   std::string_view access_token, std::string_view from,
                                   std::string_view to, std::uint64_t limit);

// A window of that range (one request), with the backend's count of all its bookings.
std::expected<base::ListPageText, cloud::CloudError> fetch_cloud_bank_transactions_window(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view from,
    std::string_view to, const base::ListWindow& window);

// The path of that read for the organisation.
std::string bank_transactions_path(std::string_view organization_id, std::string_view from,
                                   std::string_view to);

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

// Rows of "banking_transactions" (objects with the same members, without the organisation)
// inserted for the organisation; a row whose booking identity the organisation holds already is
// left out, and the row it holds stays as it is. The identities of the rows written.
std::expected<std::vector<std::string>, cloud::CloudError> insert_new_cloud_bank_transactions(
    const cloud::CloudSettings& settings, std::string_view access_token, Json rows);

// One import of the organisation by its id; none when the organisation holds no such import.
std::expected<std::optional<BankImportRow>, cloud::CloudError> fetch_cloud_bank_import(
    const cloud::CloudSettings& settings, std::string_view access_token,
    std::string_view import_id);

// The import's "row_count" set; a failure when the organisation holds no such import.
std::expected<void, cloud::CloudError> set_cloud_bank_import_row_count(
    const cloud::CloudSettings& settings, std::string_view access_token, std::string_view import_id,
    std::int64_t row_count);

}  // namespace mirevast::banking
