#pragma once
// The local memories of one account scope, newest first.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"

namespace mirevast::memory {

struct MemoryRecord {
  std::int64_t id = 0;
  std::string type;
  std::string content;
  std::string source;
  double confidence = 0;
  std::string validation_status;  // "pending", "confirmed" or "rejected"
  std::string sensitivity;        // "normal" or "sensitive"
  std::optional<std::int64_t> supersedes_id;
  std::string account_scope;
  std::optional<std::string> cloud_id;
  std::optional<std::string> cloud_supersedes_id;
  std::string created_at;
  std::string updated_at;
};

// Every memory of the scope, of one type when one is given.
std::expected<std::vector<MemoryRecord>, db::DbError> list_memories(
    sqlite3* db, std::string_view scope, std::optional<std::string_view> type = std::nullopt);

}  // namespace mirevast::memory
