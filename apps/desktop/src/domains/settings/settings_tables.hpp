#pragma once
// The settings domain's tables: whose rows each holds and what the export and account deletion do
// with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::settings {

inline constexpr std::array kSettingsTables = {
    db::device_table("settings", "settings", "installation settings"),
};

}  // namespace mirevast::settings
