#pragma once
// A readable copy of one account's data: a "mirevast-export-v1" JSON document with the
// account's rows of every table its part declares exported, and beside it a checked copy of
// every document original, all in the data folder's "exports" under the account's export
// prefix.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "db/table_ownership.hpp"
#include "domains/account/account_error.hpp"

namespace mirevast::db {
class Pool;
}

namespace mirevast::account {

struct ExportResult {
  std::filesystem::path path;  // the JSON document
  bool complete = true;
  std::int64_t documents_exported = 0;
  std::vector<std::string> missing;
  // The originals' copies beside it, in the document's order: a browser, which cannot reach
  // the folder, downloads each.
  std::vector<std::filesystem::path> originals;
};

// {"path", "complete", "documentsExported", "missing", "originals"}
Json export_result_json(const ExportResult& result);

// An original that is missing, unreadable or changed is recorded, never a failure.
std::expected<ExportResult, AccountError> export_account_data(
    db::Pool& pool, std::span<const db::TableDeclaration> tables, std::string_view scope,
    const std::filesystem::path& data_dir);

}  // namespace mirevast::account
