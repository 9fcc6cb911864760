#pragma once
// The checks a chat turn runs on a model's finished answer, before it is stored and before
// `done`: the ambiguity note, then the reply checks. What comes back is the text to store and
// the tokens to stream after what was already shown, in order.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "domains/answer_checks/reply_check.hpp"

namespace mirevast::answer_checks {

struct AnswerFacts {
  std::string_view question;  // the user's message of the turn
  MemoryTurnOutcome memory;
  std::span<const std::string> fact_domains;
  bool concerns_memory = false;  // the turn was about memory (a memory request or hint)
  std::string_view complexity;   // the turn's reasoning class, for the log
};

struct CheckedAnswer {
  std::string text;
  std::vector<std::string> tokens;  // each begins with two line breaks
};

CheckedAnswer check_model_answer(std::string_view reply, const AnswerFacts& facts);

}  // namespace mirevast::answer_checks
