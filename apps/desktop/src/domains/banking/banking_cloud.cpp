#include "domains/banking/banking_cloud.hpp"

#include "base/try.hpp"
#include "cloud/hosted_rows.hpp"
#include "cloud/organization_calls.hpp"

namespace mirevast::banking {

namespace {

constexpr std::string_view kImportColumns =
    "id,original_filename,storage_path,format,imported_at,row_count";
constexpr std::string_view kCategoryColumns = "id,name,is_system_default";
constexpr std::string_view kMalformedOutcome = "malformed import outcome: ";

}  // namespace

const base::RecordForm<BankImportRow>& bank_import_row_form() {
  using base::json_only_field;
  using R = BankImportRow;
  static const base::RecordForm<R> form{
      "BankImportRow",
      {json_only_field("id", &R::id, base::TextForm{}),
       json_only_field("original_filename", &R::original_filename, base::TextForm{}),
       json_only_field("storage_path", &R::storage_path, base::TextForm{}),
       json_only_field("format", &R::format, base::TextForm{}),
       json_only_field("imported_at", &R::imported_at, base::TextForm{}),
       json_only_field("row_count", &R::row_count, base::Int64Form{})}};
  return form;
}

const base::RecordForm<TransactionCategoryRow>& transaction_category_row_form() {
  using base::json_only_field;
  using R = TransactionCategoryRow;
  static const base::RecordForm<R> form{
      "TransactionCategoryRow",
      {json_only_field("id", &R::id, base::TextForm{}),
       json_only_field("name", &R::name, base::TextForm{}),
       json_only_field("is_system_default", &R::is_system_default, base::BoolForm{})}};
  return form;
}

std::vector<Json> map_bank_import_rows(const std::vector<BankImportRow>& rows) {
  std::vector<Json> records;
  records.reserve(rows.size());
  for (const BankImportRow& row : rows) {
    records.push_back(Json{{"id", row.id},
                           {"originalFilename", row.original_filename},
                           {"storagePath", row.storage_path},
                           {"format", row.format},
                           {"importedAt", row.imported_at},
                           {"rowCount", row.row_count}});
  }
  return records;
}

std::vector<Json> map_transaction_category_rows(const std::vector<TransactionCategoryRow>& rows) {
  std::vector<Json> records;
  records.reserve(rows.size());
  for (const TransactionCategoryRow& row : rows) {
    records.push_back(
        Json{{"id", row.id}, {"name", row.name}, {"isSystemDefault", row.is_system_default}});
  }
  return records;
}

std::expected<std::vector<BankImportRow>, cloud::CloudError> fetch_cloud_bank_imports(
    const cloud::CloudSettings& settings, std::string_view access_token) {
  return cloud::fetch_organization_rows(settings, access_token, "banking_imports", kImportColumns,
                                        "imported_at.desc", bank_import_row_form());
}

std::expected<std::vector<TransactionCategoryRow>, cloud::CloudError>
fetch_cloud_transaction_categories(const cloud::CloudSettings& settings,
                                   std::string_view access_token) {
  return cloud::fetch_organization_rows(settings, access_token, "banking_transaction_categories",
                                        kCategoryColumns, "name.asc",
                                        transaction_category_row_form());
}

std::expected<ImportOutcomeRow, cloud::CloudError> create_banking_import(
    const cloud::CloudSettings& settings, std::string_view access_token,
    HostedStatement statement) {
  const Json arguments{{"p_original_filename", statement.original_filename},
                       {"p_storage_path", statement.storage_path},
                       {"p_format", statement.format},
                       {"p_transactions", std::move(statement.transactions)},
                       {"p_statement_fingerprint", statement.fingerprint}};
  MIREVAST_TRY(const auto answer, cloud::post_organization_function(
                                      settings, access_token, "create_banking_import", arguments));
  if (cloud::is_error_status(answer.status)) {
    return std::unexpected(cloud::unexpected_response(answer.body));
  }
  auto outcome = parse_import_outcome_row(answer.body);
  if (!outcome) {
    return std::unexpected(
        cloud::unexpected_response(std::string(kMalformedOutcome) + outcome.error()));
  }
  return std::move(*outcome);
}

}  // namespace mirevast::banking
