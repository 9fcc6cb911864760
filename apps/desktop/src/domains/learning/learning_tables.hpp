#pragma once
// The learning domain's tables: whose rows each holds and what the export and account deletion do
// with them (db/table_ownership.hpp); app/all_tables.cpp joins them with every other part's.

#include <array>

#include "db/table_ownership.hpp"

namespace mirevast::learning {

inline constexpr std::array kLearningTables = {
    db::account_table(
        "learning", "learning_evidence",
        "candidate_id IN (SELECT id FROM learning_candidates WHERE account_scope = ?)")
        .left_out_of_export(
            "the learner's working record behind its candidates, which are exported"),
    db::account_table("learning", "learning_candidates", db::kAccountScopeCondition),
    db::account_table("learning", "learning_tombstones", db::kAccountScopeCondition)
        .left_out_of_export(
            "subjects the owner refused, kept only so that older evidence cannot rebuild them"),
    db::account_table("learning", "experiences", db::kAccountScopeCondition)
        .left_out_of_export("the shape of a piece of work for the learner, never what was said"),
};

}  // namespace mirevast::learning
