#pragma once
// Softens unqualified causal statements ("der Grund ist") in an answer that draws on several
// knowledge domains: across domains a cause is a guess, and the answer should say so.

#include <string>

#include "domains/answer_checks/reply_check.hpp"

namespace mirevast::answer_checks {

CheckStep check_causal_claims(std::string text, const ReplyFacts& facts);

}  // namespace mirevast::answer_checks
