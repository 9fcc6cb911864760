#pragma once
// What the reply checks look at and what they give back. Each check compares a claim of the
// answer with something the system knows for certain (a date or sum computed from the user's
// message, what happened to the memory in this turn, the domains the answer draws on) and may
// repair the text and leave a short German finding for the user.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "turn/memory_slot.hpp"

namespace mirevast::answer_checks {

// What the turn did to the user's memory, as the caller reports it: the turn's own terms.
using turn::MemoryOutcome;
using turn::MemoryOutcomeKind;

// Borrowed from the caller for one verification.
struct ReplyFacts {
  MemoryOutcome memory;
  std::string_view user_message;              // empty for direct answers
  std::span<const std::string> fact_domains;  // one entry per domain fact in the context
  // Whether the turn was about memory at all: a model answering on invoices or files may well
  // say "wurde gespeichert" without claiming anything about memory.
  bool concerns_memory = false;
};

// In run order.
enum class ReplyCheck {
  date_check,
  arithmetic_check,
  memory_claim_matches_state,
  tool_result_verified,
  unsupported_claim,
};

// "DATE_CHECK", "ARITHMETIC_CHECK", …: the names written to the log.
std::string_view reply_check_name(ReplyCheck check);

enum class CheckStatus { passed, not_applicable, repaired };

// One check's work: the text as it leaves the check, its status and its note for the user.
struct CheckStep {
  std::string text;
  CheckStatus status = CheckStatus::not_applicable;
  std::optional<std::string> finding;
};

struct CheckOutcome {
  CheckStatus status = CheckStatus::not_applicable;
  ReplyCheck check = ReplyCheck::date_check;

  bool operator==(const CheckOutcome&) const = default;
};

struct VerificationResult {
  std::vector<CheckOutcome> outcomes;  // always one per check, in run order
  std::string text;
  std::vector<std::string> findings;  // at most one per check, in check order

  bool repaired() const;
};

}  // namespace mirevast::answer_checks
