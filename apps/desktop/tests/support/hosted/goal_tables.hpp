#pragma once
// The hosted side of the goals: the table business_goals, one row per goal of an organisation.
// The service fills a new row's id, status ("active"), current value (0) and creation time.
// Its rows follow the row rules of every organisation table (row_rules.hpp): a user reads,
// creates, changes and deletes only the goals of the organisations the token's user belongs
// to, so a new goal naming another organisation is refused (403) and a change or deletion of
// another organisation's goal matches no row.

namespace mirevast::testing {

class HostedBackend;

// It may already be there.
void create_goal_tables(HostedBackend& backend);

}  // namespace mirevast::testing
