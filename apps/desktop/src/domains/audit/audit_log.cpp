/*
 * Appends entries to audit_logs and reads them back as structs or JSON. Plain and risk entries
 * both end in insert_entry and differ only in the Policy they pass. audit_committed_write wraps
 * the plain insert for callers whose own write already stands, turning a failure into a log line.
 * Reading runs kList and maps its columns by position in read_entry, so the two must change
 * together.
 */
#include "domains/audit/audit_log.hpp"

#include <algorithm>
#include <string>

#include "base/try.hpp"
#include "db/pool.hpp"
#include "db/row_reader.hpp"
#include "db/statement.hpp"
#include "db/table_ownership.hpp"
#include "logging/logging.hpp"

namespace mirevast::audit {

namespace {

constexpr std::string_view kTarget = "mirevast::audit::audit_log";

// Nine placeholders fill ten columns, since the actor is a literal. The id and created_at are left
// to the table.
constexpr std::string_view kInsert =
    "INSERT INTO audit_logs (organization_id, actor, action, entity_type, entity_id, "
    "details_json, risk_level, result, request_id, scope) VALUES (?, 'owner', ?, ?, ?, ?, ?, ?, "
    "?, ?)";

// The two scopes are the caller's and the device's, so entries that belong to no account, such as
// refused deletions, show up in each account's list. Sorting by id keeps a definite order among
// rows with the same created_at.
constexpr std::string_view kList =
    "SELECT id, organization_id, actor, action, entity_type, entity_id, details_json, "
    "risk_level, result, request_id, created_at FROM audit_logs WHERE organization_id = ? AND "
    "scope IN (?, ?) ORDER BY id DESC LIMIT ?";

// The policy columns of a risk entry; a plain entry leaves all three NULL.
struct Policy {
  // These are views only: the request id's text must outlive the insert, while the other two point
  // at string literals.
  std::optional<std::string_view> risk_level;
  std::optional<std::string_view> result;
  std::optional<std::string_view> request_id;
};

std::expected<void, db::DbError> insert_entry(sqlite3* db, std::string_view scope,
                                              std::string_view action, std::string_view entity_type,
                                              std::optional<std::int64_t> entity_id,
                                              std::optional<std::string_view> details_json,
                                              const Policy& policy) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kInsert));
  // Indexes count placeholders, not columns: action is the third column but binds at 2, because
  // 'owner' takes no placeholder. The scope comes first among the parameters but last in the
  // statement, at 9.
  stmt.bind_int64(1, db::kDefaultOrganizationId)
      .bind_text(2, action)
      .bind_text(3, entity_type)
      .bind_optional_int64(4, entity_id)
      .bind_optional_text(5, details_json)
      .bind_optional_text(6, policy.risk_level)
      .bind_optional_text(7, policy.result)
      .bind_optional_text(8, policy.request_id)
      .bind_text(9, scope);
  return stmt.run();
}

AuditLogEntry read_entry(const db::Statement& stmt) {
  // Columns count from 0, unlike the binds, and fill the members in their declared order. Swapping
  // two of the same type, such as actor and action, would still compile and mislabel each entry.
  return AuditLogEntry{
      stmt.column_int64(0),         stmt.column_int64(1),         stmt.column_text(2),
      stmt.column_text(3),          stmt.column_text(4),          stmt.column_optional_int64(5),
      stmt.column_optional_text(6), stmt.column_optional_text(7), stmt.column_optional_text(8),
      stmt.column_optional_text(9), stmt.column_text(10)};
}

void log_unaudited(const db::DbError& error, std::string_view action, std::string_view entity_type,
                   std::optional<std::int64_t> entity_id) {
  // The details are left out of the log line. A missing entity id reads "none", which keeps it
  // apart from an id of 0.
  logging::error(kTarget, "committed write could not be audited",
                 {{"error", error.message},
                  {"action", std::string(action)},
                  {"entity_type", std::string(entity_type)},
                  {"entity_id", entity_id ? std::to_string(*entity_id) : std::string("none")}});
}

}  // namespace

std::string_view risk_level_text(RiskLevel level) {
  switch (level) {
    case RiskLevel::read:
      return "read";
    case RiskLevel::low_write:
      return "low_write";
    case RiskLevel::medium:
      return "medium";
    case RiskLevel::high:
      return "high";
  }
  // Reached only by a value outside the enumerators; it then takes the highest tier, so that it
  // never looks milder than it is. Without a default case, the compiler can warn when a new tier
  // has no text.
  return "high";
}

std::string_view audit_result_text(AuditResult result) {
  switch (result) {
    case AuditResult::success:
      return "success";
    case AuditResult::denied:
      return "denied";
    case AuditResult::failed:
      return "failed";
  }
  // As above, an unknown value must not read as a success.
  return "failed";
}

Json audit_log_entry_json(const AuditLogEntry& entry) {
  Json json = Json::object();
  json["id"] = entry.id;
  json["organizationId"] = entry.organization_id;
  json["actor"] = entry.actor;
  json["action"] = entry.action;
  json["entityType"] = entry.entity_type;
  json["entityId"] = or_null(entry.entity_id);
  // The details go out as the stored text, not parsed into a nested object.
  json["detailsJson"] = or_null(entry.details_json);
  json["riskLevel"] = or_null(entry.risk_level);
  json["result"] = or_null(entry.result);
  json["requestId"] = or_null(entry.request_id);
  json["createdAt"] = entry.created_at;
  return json;
}

std::expected<void, db::DbError> insert_audit_log(sqlite3* db, std::string_view scope,
                                                  std::string_view action,
                                                  std::string_view entity_type,
                                                  std::optional<std::int64_t> entity_id,
                                                  std::optional<std::string_view> details_json) {
  return insert_entry(db, scope, action, entity_type, entity_id, details_json, Policy{});
}

std::expected<void, db::DbError> insert_risk_audit_log(
    sqlite3* db, std::string_view scope, std::string_view action, std::string_view entity_type,
    std::optional<std::int64_t> entity_id, std::optional<std::string_view> details_json,
    RiskLevel risk_level, AuditResult result, std::optional<std::string_view> request_id) {
  // The enums are stored as words, so renaming one in the text functions would leave older rows
  // with the former word.
  return insert_entry(db, scope, action, entity_type, entity_id, details_json,
                      Policy{risk_level_text(risk_level), audit_result_text(result), request_id});
}

void audit_committed_write(sqlite3* db, std::string_view scope, std::string_view action,
                           std::string_view entity_type, std::optional<std::int64_t> entity_id,
                           std::optional<std::string_view> details_json) {
  auto written = insert_audit_log(db, scope, action, entity_type, entity_id, details_json);
  if (!written) {
    log_unaudited(written.error(), action, entity_type, entity_id);
  }
}

void audit_committed_write(db::Pool& pool, std::string_view scope, std::string_view action,
                           std::string_view entity_type, std::optional<std::int64_t> entity_id,
                           std::optional<std::string_view> details_json) {
  // The connection is held until this function returns, because the call below works on its raw
  // handle.
  auto connection = pool.acquire();
  if (!connection) {
    log_unaudited(connection.error(), action, entity_type, entity_id);
    return;
  }
  audit_committed_write(connection->get(), scope, action, entity_type, entity_id, details_json);
}

std::expected<std::vector<AuditLogEntry>, db::DbError> list_audit_logs(sqlite3* db,
                                                                       std::string_view scope,
                                                                       std::int64_t limit) {
  MIREVAST_TRY(auto stmt, db::Statement::prepare(db, kList));
  // SQLite takes a negative LIMIT as no limit at all, so the bound is set before binding: -1
  // becomes kMostListedEntries, 0 stays 0 and yields an empty list, and anything above the cap is
  // cut to it.
  const std::int64_t bounded = limit < 0 ? kMostListedEntries : std::min(limit, kMostListedEntries);
  // When the caller's scope is itself kDeviceScope, both values are equal and IN still returns
  // each row once.
  stmt.bind_int64(1, db::kDefaultOrganizationId).bind_text(2, scope).bind_text(3, kDeviceScope);
  stmt.bind_int64(4, bounded);
  return db::read_rows(stmt, read_entry);
}

}  // namespace mirevast::audit
