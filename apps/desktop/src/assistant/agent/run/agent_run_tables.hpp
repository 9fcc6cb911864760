#pragma once
// The agent runs' tables: whose rows each holds and what the export and account deletion do with
// them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::agent {

inline constexpr std::array kAgentRunTables = {
    db::account_table("agent", "agent_run_entries",
                      "run_id IN (SELECT run_id FROM agent_runs WHERE scope = ?)"),
    db::account_table("agent", "agent_runs", db::kScopeCondition)
        .counted_unattributed("Agenten-Aufgaben"),
};

}  // namespace mirevast::agent
