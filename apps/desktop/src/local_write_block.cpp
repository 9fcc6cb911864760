/*
 * Refuses local business writes in production_cloud mode and answers nullopt, meaning go ahead, in
 * every other mode.
 */
#include "local_write_block.hpp"

#include "db/audit_log.hpp"
#include "db/pool.hpp"

namespace mirevast {

std::optional<CommandError> block_local_business_write(const std::shared_ptr<db::Pool>& pool,
                                                       std::string_view domain, RuntimeMode mode) {
  if (mode != RuntimeMode::production_cloud) {
    return std::nullopt;
  }
  // A missing pool or a failed acquire only skips the audit entry; the error below is returned all
  // the same.
  if (pool) {
    if (auto connection = pool->acquire()) {
      // The refusal stands whether or not it could be recorded.
      (void)db::insert_risk_audit_log(connection->get(), "local_business_write_blocked", domain,
                                      std::nullopt, std::nullopt, db::RiskLevel::high,
                                      db::AuditResult::denied, std::nullopt);
    }
  }
  return new_command_error(std::string(kCloudRequiredText));
}

}  // namespace mirevast
