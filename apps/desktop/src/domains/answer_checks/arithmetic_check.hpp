#pragma once
// Replaces a near-miss result in the reply by the one calculation of the user's message,
// computed here. A reply that names the right value anywhere, or nothing close to it, is left
// alone: a far-off number is most likely something else.

#include <string>

#include "domains/answer_checks/reply_check.hpp"

namespace mirevast::answer_checks {

CheckStep check_reply_arithmetic(std::string text, const ReplyFacts& facts);

}  // namespace mirevast::answer_checks
