#pragma once
// The tradingview domain's tables: whose rows each holds and what the export and account deletion
// do with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::tradingview {

inline constexpr std::string_view kByConnection =
    "connection_id IN (SELECT id FROM tradingview_connections WHERE scope = ?)";

inline constexpr std::array kTradingviewTables = {
    db::account_table("tradingview", "footprint_imbalances",
                      "footprint_bar_id IN (SELECT fb.id FROM footprint_bars fb JOIN "
                      "tradingview_connections c ON c.id = fb.connection_id WHERE c.scope = ?)"),
    db::account_table("tradingview", "footprint_bars", kByConnection),
    db::account_table("tradingview", "tradingview_events", kByConnection),
    db::account_table("tradingview", "tradingview_streams", kByConnection),
    db::account_table("tradingview", "tradingview_connections", db::kScopeCondition)
        .counted_unattributed("TradingView-Verbindungen"),
};

}  // namespace mirevast::tradingview
