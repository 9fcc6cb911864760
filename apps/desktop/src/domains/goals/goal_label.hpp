#pragma once
// What a goal is called where the owner reads it: the German label of the four goal types the
// program offers, and a goal's name, its own title first. A stored type key never reaches a text.

#include <string>
#include <string_view>

#include "domains/goals/goal_record.hpp"

namespace mirevast::goals {

// "Monatsumsatz" for "monthly_revenue", …; any other type as it is.
std::string goal_type_label(std::string_view goal_type);

// The goal's title when it has one, else its type's label, else "Eigenes Ziel".
std::string goal_name(const BusinessGoalRecord& goal);

}  // namespace mirevast::goals
