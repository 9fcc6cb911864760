#pragma once
// The trading domain's tables: whose rows each holds and what the export and account deletion do
// with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::trading {

inline constexpr std::array kTradingTables = {
    db::account_table("trading", "trading_analyses", db::kScopeCondition),
    db::account_table("trading", "market_requests", db::kScopeCondition)
        .counted_unattributed("Marktanalysen"),
    db::account_table("trading", "trading_images", db::kScopeCondition)
        .left_out_of_export("no part writes it any more; its rows only name picture files that the "
                            "export does not copy"),
    db::device_table("trading", "market_data", "public market data cache"),
};

}  // namespace mirevast::trading
