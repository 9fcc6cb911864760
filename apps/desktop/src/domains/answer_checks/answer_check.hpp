#pragma once
// The checks a chat turn runs on a model's finished answer, before it is stored and before
// `done`: the ambiguity note, then the reply checks. What comes back is the text to store and
// the tokens to stream after what was already shown, in order. It is the turn's answer check
// (turn/answer_check.hpp), which the composition root hands to the chat.

#include <string_view>

#include "domains/answer_checks/reply_check.hpp"
#include "turn/answer_check.hpp"

namespace mirevast::answer_checks {

using turn::AnswerFacts;
using turn::CheckedAnswer;

CheckedAnswer check_model_answer(std::string_view reply, const AnswerFacts& facts);

// The trading note and these checks, as the turn's part answering with a model calls them.
turn::AnswerChecks turn_checks();

}  // namespace mirevast::answer_checks
