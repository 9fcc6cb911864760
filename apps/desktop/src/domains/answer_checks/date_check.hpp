#pragma once
// Replaces a near-miss date in the reply by the date computed from the user's message when it
// names a date and a day offset ("31.01.2024 plus 30 Tage"). Dates more than a week away from
// the result are other dates and stay as they are.

#include <string>

#include "domains/answer_checks/reply_check.hpp"

namespace mirevast::answer_checks {

CheckStep check_reply_date(std::string text, const ReplyFacts& facts);

}  // namespace mirevast::answer_checks
