#pragma once
// The audit rows of app control, all under the entity type "app_access" and the device's
// scope: the program on the device is no account's. Actions and their refusals carry
// {"app":A,"detail":D}; the user's decisions carry their own details, always at risk medium.

#include <sqlite3.h>

#include <expected>
#include <string>
#include <string_view>

#include "db/db_error.hpp"
#include "domains/audit/audit_log.hpp"

namespace mirevast::app_control {

inline constexpr std::string_view kAppAccessEntity = "app_access";

// A JSON string of the text; "" when the text cannot be written as one.
std::string json_string(std::string_view text);

std::expected<void, db::DbError> audit_app_action(sqlite3* db, std::string_view action,
                                                  std::string_view app, std::string_view detail,
                                                  audit::RiskLevel risk, audit::AuditResult result);

// A decision's row; `details_json` is written as given.
std::expected<void, db::DbError> audit_decision(sqlite3* db, std::string_view action,
                                                std::string_view details_json,
                                                audit::AuditResult result);

}  // namespace mirevast::app_control
