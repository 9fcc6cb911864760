#pragma once
// The checks a model's finished answer passes before it is stored and before "done", as the
// part answering with a model calls them without knowing who checks: the answer and what the
// turn knows for certain in, the text to store and the notes to stream after what was already
// shown out. The composition root hands the checks to that part.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "turn/memory_slot.hpp"

namespace mirevast::turn {

struct AnswerFacts {
  std::string_view question;  // the user's message of the turn
  MemoryTurnOutcome memory;
  std::span<const std::string> fact_domains;  // one entry per domain fact in the context
  bool concerns_memory = false;  // the turn was about memory (a memory request or hint)
  std::string_view complexity;   // the turn's reasoning class, for the log
};

struct CheckedAnswer {
  std::string text;
  std::vector<std::string> tokens;  // each begins with two line breaks
};

using AnswerCheck = std::function<CheckedAnswer(std::string_view reply, const AnswerFacts& facts)>;

}  // namespace mirevast::turn
