#pragma once
// The app control domain's tables: whose rows each holds and what the export and account deletion
// do with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::app_control {

inline constexpr std::array kAppControlTables = {
    db::device_table("app_control", "app_access", "program permissions of this device"),
};

}  // namespace mirevast::app_control
