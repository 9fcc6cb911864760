#pragma once
// The shopify domain's tables: whose rows each holds and what the export and account deletion do
// with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::shopify {

inline constexpr std::array kShopifyTables = {
    db::account_table("shopify", "shopify_connections", db::kAccountScopeCondition)
        .counted_unattributed("Shop-Verbindungen"),
};

}  // namespace mirevast::shopify
