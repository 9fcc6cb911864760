#pragma once
// The audit domain's tables: whose rows each holds and what the export and account deletion do with
// them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::audit {

inline constexpr std::array kAuditTables = {
    db::device_table("audit", "audit_logs", "the installation's security log"),
};

}  // namespace mirevast::audit
