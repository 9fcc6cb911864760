#pragma once
// The checks a model's finished answer passes before it is stored and before "done", as the
// part answering with a model calls them without knowing who checks: the trading note, then the
// answer and what the turn knows for certain in, the text to store and the notes to stream after
// what was already shown out. The composition root hands the checks to that part.

#include <sqlite3.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "db/db_error.hpp"
#include "db/pool.hpp"
#include "turn/memory_slot.hpp"

namespace mirevast::turn {

struct AnswerFacts {
  std::string_view question;  // the user's message of the turn
  MemoryOutcome memory;
  std::span<const std::string> fact_domains;  // one entry per domain fact in the context
  bool concerns_memory = false;  // the turn was about memory (a memory request or hint)
  std::string_view complexity;   // the turn's reasoning class, for the log
};

struct CheckedAnswer {
  std::string text;
  std::vector<std::string> tokens;  // each begins with two line breaks
};

using AnswerCheck = std::function<CheckedAnswer(std::string_view reply, const AnswerFacts& facts)>;

// What the note of a trading answer needs: whether the turn carried the trading rule, the answer
// as shown, and where the security log files an answer that still gives a directive.
struct TradingFacts {
  bool rule_added = false;
  std::string_view answer;
  db::Pool& pool;
  std::int64_t conversation_id = 0;
  // The conversation's owner, read on the entry's connection only when there is an entry.
  std::function<std::expected<std::string, db::DbError>(sqlite3*)> owner;
};

// The note to append to the answer and show; empty for none. Never fails: the answer has been
// shown already.
using TradingCheck = std::function<std::string_view(const TradingFacts& facts)>;

struct AnswerChecks {
  TradingCheck trading;
  AnswerCheck answer;
};

}  // namespace mirevast::turn
