#pragma once
// The fixed chain of reply checks: date, arithmetic, memory claims, tool results (which this
// system has none of) and causal claims, each working on the text the one before left.
// `validate_reply` is what a chat turn calls on a model's answer; it also logs repairs.

#include <span>
#include <string>
#include <string_view>

#include "domains/answer_checks/reply_check.hpp"

namespace mirevast::answer_checks {

VerificationResult verify_reply(std::string_view reply, const ReplyFacts& facts);

// `complexity` names the turn's reasoning class in the log ("standard_reasoning", …, or
// "deterministic" for direct answers). Logs "response validator repaired the reply" when any
// check changed the text.
VerificationResult validate_reply(std::string_view reply, const ReplyFacts& facts,
                                  std::string_view complexity);

// A direct answer the turn composed itself for a memory request, checked against what the
// request did; the findings are not needed since the text is shown only once.
std::string validate_direct_reply(std::string reply, MemoryOutcome memory);

}  // namespace mirevast::answer_checks
