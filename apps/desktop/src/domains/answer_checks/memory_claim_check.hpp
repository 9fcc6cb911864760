#pragma once
// Holds the reply's claims of having saved or deleted memories against what the turn really
// did to the memory, and adds an accuracy note or replaces the reply where they disagree.

#include <string>

#include "domains/answer_checks/reply_check.hpp"

namespace mirevast::answer_checks {

CheckStep check_memory_claims(std::string text, const ReplyFacts& facts);

}  // namespace mirevast::answer_checks
