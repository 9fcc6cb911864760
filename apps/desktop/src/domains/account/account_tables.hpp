#pragma once
// The account domain's tables: whose rows each holds and what the export and account deletion do
// with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::account {

inline constexpr std::string_view kRoleModel = "static role model";

// Beside the account's own: tables of earlier versions that no part writes any more, kept
// here so that the export and account deletion still reach their rows.
inline constexpr std::array kAccountTables = {
    db::account_table("account", "notifications", db::kScopeCondition),
    db::account_table("account", "body_profile", db::kScopeCondition)
        .left_out_of_export(
            "not part of the export's format yet: taking it in changes what every export holds"),
    db::account_table("account", "body_metrics", db::kScopeCondition)
        .counted_unattributed("Körperdaten"),
    db::account_table("account", "body_goals", db::kScopeCondition),
    db::account_table("account", "nutrition_entries", db::kScopeCondition)
        .counted_unattributed("Ernährungseinträge"),
    db::device_table(
        "account", "pending_file_removals",
        "note that a deleted account's file is still to be removed; carries a path, no content"),
    db::device_table("account", "organizations",
                     "the one local organisation every row points at; resetting it would reach "
                     "every account's rows through ON DELETE CASCADE"),
    db::device_table("account", "permissions", kRoleModel),
    db::device_table("account", "roles", kRoleModel),
    db::device_table("account", "role_permissions", kRoleModel),
};

}  // namespace mirevast::account
