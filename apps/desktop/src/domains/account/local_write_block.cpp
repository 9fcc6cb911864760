#include "domains/account/local_write_block.hpp"

#include "db/pool.hpp"
#include "domains/audit/audit_log.hpp"

namespace mirevast::account {

std::optional<AccountError> block_local_business_write(const std::shared_ptr<db::Pool>& pool,
                                                       std::string_view domain,
                                                       runtime::RuntimeMode mode) {
  if (mode != runtime::RuntimeMode::production_cloud) {
    return std::nullopt;
  }
  if (pool) {
    if (auto connection = pool->acquire()) {
      // The refusal stands whether or not it could be recorded. It concerns this build, not
      // an account: no write of any account passes here.
      (void)audit::insert_risk_audit_log(connection->get(), audit::kDeviceScope,
                                         "local_business_write_blocked", domain, std::nullopt,
                                         std::nullopt, audit::RiskLevel::high,
                                         audit::AuditResult::denied, std::nullopt);
    }
  }
  return AccountError{AccountError::Kind::cloud_required, std::string(domain)};
}

}  // namespace mirevast::account
