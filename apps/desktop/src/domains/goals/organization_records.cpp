/*
 * Serves the organisation and the security log from the device's database, each call taking its
 * own pooled connection. The first step that fails ends the call with its GoalsError, so nothing
 * after it runs.
 */
#include "domains/goals/organization_records.hpp"

#include "base/try.hpp"
#include "base/unicode_space.hpp"
#include "db/pool.hpp"
#include "domains/account/account_scope.hpp"
#include "runtime/app_state.hpp"

namespace mirevast::goals {

std::expected<account::Organization, GoalsError> load_organization(runtime::AppState& state) {
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  return from_result(account::get_organization(connection.get()));
}

std::expected<account::Organization, GoalsError> rename_organization(runtime::AppState& state,
                                                                     std::string_view name) {
  // The check comes before a connection is taken, so a name such as "   " costs no database work.
  // `trimmed` is a view into the caller's text, not a copy.
  const std::string_view trimmed = base::trim_white_space(name);
  if (trimmed.empty()) {
    return std::unexpected(goals_error(GoalsError::Kind::name_blank));
  }
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  MIREVAST_TRY(account::Organization renamed,
               from_result(account::rename_organization(connection.get(), trimmed)));
  // The name is stored whatever happens here; the organisation is the device's, not an
  // account's.
  audit::audit_committed_write(connection.get(), audit::kDeviceScope, "organization_renamed",
                               "organization", renamed.id, std::nullopt);
  return renamed;
}

std::expected<std::vector<audit::AuditLogEntry>, GoalsError> list_audit_entries(
    runtime::AppState& state, std::int64_t limit) {
  // The scope is settled before the connection is acquired. If it cannot be read the call fails,
  // rather than falling back to the device's entries alone.
  MIREVAST_TRY(const std::string scope, from_result(account::session_account_scope(state)));
  MIREVAST_TRY(auto connection, from_result(state.pool->acquire()));
  return from_result(audit::list_audit_logs(connection.get(), scope, limit));
}

}  // namespace mirevast::goals
