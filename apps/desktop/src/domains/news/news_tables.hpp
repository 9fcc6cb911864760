#pragma once
// The news domain's tables: whose rows each holds and what the export and account deletion do with
// them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::news {

inline constexpr std::array kNewsTables = {
    db::device_table("news", "news_events", "public news cache"),
};

}  // namespace mirevast::news
