#pragma once
// The grant check every action passes first, and the browser that opens a program which is
// really a web page. Nothing runs for a program that is not allowed with the capability the
// action needs; every refusal of a listed program leaves an audit row.

#include <sqlite3.h>

#include <expected>
#include <optional>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "domains/app_control/app_control_error.hpp"
#include "domains/app_control/programs/app_access_entry.hpp"
#include "platform/program_lookup.hpp"

namespace mirevast::app_control {

// The program's entry when it may act. A key not in the list is refused unaudited; not
// granted, capability missing and not installed are audited in that order of checks, risk
// medium and result denied, with the capability's name as detail.
std::expected<AppAccessEntry, AppControlError> check_app_grant(sqlite3* db, std::string_view key,
                                                               AppCapability capability,
                                                               std::string_view action);

// Browsers that are allowed, installed, have a file and were granted launch, in list order.
std::vector<AppAccessEntry> filter_allowed_browsers(const std::vector<AppAccessEntry>& entries);

// Of those, the one used last; among unused ones the last in list order.
std::expected<std::optional<AppAccessEntry>, db::DbError> choose_browser(
    sqlite3* db, platform::ProgramLookup* lookup);

}  // namespace mirevast::app_control
