#include "domains/app_control/app_audit.hpp"

#include "base/json.hpp"

namespace mirevast::app_control {

std::string json_string(std::string_view text) {
  try {
    return Json(std::string(text)).dump();
  } catch (const Json::exception&) {
    return "\"\"";
  }
}

std::expected<void, db::DbError> audit_app_action(sqlite3* db, std::string_view action,
                                                  std::string_view app, std::string_view detail,
                                                  audit::RiskLevel risk,
                                                  audit::AuditResult result) {
  const std::string details =
      "{\"app\":" + json_string(app) + ",\"detail\":" + json_string(detail) + "}";
  return audit::insert_risk_audit_log(db, audit::kDeviceScope, action, kAppAccessEntity,
                                      std::nullopt, details, risk, result, std::nullopt);
}

std::expected<void, db::DbError> audit_decision(sqlite3* db, std::string_view action,
                                                std::string_view details_json,
                                                audit::AuditResult result) {
  return audit::insert_risk_audit_log(db, audit::kDeviceScope, action, kAppAccessEntity,
                                      std::nullopt, details_json, audit::RiskLevel::medium, result,
                                      std::nullopt);
}

}  // namespace mirevast::app_control
