#pragma once
// The installation's security log: one row per significant action, appended by the domain
// operations right after their own write. It belongs to the device, never to an account.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "db/db_error.hpp"

namespace mirevast::db {
class Pool;
}

namespace mirevast::audit {

// In rising order.
enum class RiskLevel { read, low_write, medium, high };
enum class AuditResult { success, denied, failed };

std::string_view risk_level_text(RiskLevel level);
std::string_view audit_result_text(AuditResult result);

struct AuditLogEntry {
  std::int64_t id = 0;
  std::int64_t organization_id = 0;
  std::string actor;
  std::string action;
  std::string entity_type;
  std::optional<std::int64_t> entity_id;
  std::optional<std::string> details_json;
  std::optional<std::string> risk_level;
  std::optional<std::string> result;
  std::optional<std::string> request_id;
  std::string created_at;
};

// The form both audit commands answer with; absent values are null.
Json audit_log_entry_json(const AuditLogEntry& entry);

// A plain entry: actor 'owner', no policy columns.
std::expected<void, db::DbError> insert_audit_log(sqlite3* db, std::string_view action,
                                                  std::string_view entity_type,
                                                  std::optional<std::int64_t> entity_id,
                                                  std::optional<std::string_view> details_json);

// An entry of a writer that decided by policy.
std::expected<void, db::DbError> insert_risk_audit_log(sqlite3* db, std::string_view action,
                                                       std::string_view entity_type,
                                                       std::optional<std::int64_t> entity_id,
                                                       std::optional<std::string_view> details_json,
                                                       RiskLevel risk_level, AuditResult result,
                                                       std::optional<std::string_view> request_id);

// For a write that has already committed: the write stands whatever happens here, so a
// failed entry is only logged, never reported to the caller.
void audit_committed_write(sqlite3* db, std::string_view action, std::string_view entity_type,
                           std::optional<std::int64_t> entity_id,
                           std::optional<std::string_view> details_json);
// The same on a connection of the pool; one the pool cannot give is logged the same way.
void audit_committed_write(db::Pool& pool, std::string_view action, std::string_view entity_type,
                           std::optional<std::int64_t> entity_id,
                           std::optional<std::string_view> details_json);

// Newest first, at most limit entries.
std::expected<std::vector<AuditLogEntry>, db::DbError> list_audit_logs(sqlite3* db,
                                                                       std::int64_t limit);

}  // namespace mirevast::audit
