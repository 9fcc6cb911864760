#pragma once
// Deleting from this device everything of one account: its rows in one transaction, with notes
// of its files, and the files after the commit. Other accounts, rows without owner and the
// device's own tables are never touched.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "db/db_error.hpp"
#include "db/table_ownership.hpp"

namespace mirevast::db {
class Pool;
}

namespace mirevast::account {

struct AccountDeletionReport {
  bool complete = true;
  bool kept_business_records = false;
  std::uint64_t files_removed = 0;
  std::vector<std::string> files_outstanding;
  std::vector<std::string> remaining;  // what of the account this deletion leaves, German
};

// {"complete", "keptBusinessRecords", "filesRemoved", "filesOutstanding", "remaining"}
Json account_deletion_report_json(const AccountDeletionReport& report);

// Walks the declared tables; with keep_business_records, the business records (invoices,
// payouts and bank statements) stay with their files.
std::expected<AccountDeletionReport, db::DbError> delete_account_data(
    db::Pool& pool, std::span<const db::TableDeclaration> tables,
    const std::filesystem::path& data_dir, std::string_view scope, bool keep_business_records);

}  // namespace mirevast::account
