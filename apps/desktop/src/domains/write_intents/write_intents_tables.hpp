#pragma once
// The write intents domain's tables: whose rows each holds and what the export and account deletion
// do with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::write_intents {

inline constexpr std::array kWriteIntentsTables = {
    db::account_table("write_intents", "write_intents", db::kScopeCondition)
        .left_out_of_export("unresolved intentions to write, kept only to recognise a retry; what "
                            "was written is exported"),
};

}  // namespace mirevast::write_intents
