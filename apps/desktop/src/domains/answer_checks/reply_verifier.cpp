#include "domains/answer_checks/reply_verifier.hpp"

#include <array>
#include <chrono>
#include <cstdint>

#include "base/json.hpp"
#include "domains/answer_checks/arithmetic_check.hpp"
#include "domains/answer_checks/causal_claim_check.hpp"
#include "domains/answer_checks/date_check.hpp"
#include "domains/answer_checks/memory_claim_check.hpp"
#include "logging/logging.hpp"

namespace mirevast::answer_checks {

namespace {

constexpr std::string_view kTarget = "mirevast::answer_checks";

using CheckFunction = CheckStep (*)(std::string, const ReplyFacts&);

// Nothing in this system reports tool results to check an answer against.
CheckStep check_tool_results(std::string text, const ReplyFacts&) {
  return {std::move(text), CheckStatus::not_applicable, std::nullopt};
}

struct ChainLink {
  ReplyCheck check;
  CheckFunction run;
};

constexpr std::array<ChainLink, 5> kChain = {{
    {ReplyCheck::date_check, check_reply_date},
    {ReplyCheck::arithmetic_check, check_reply_arithmetic},
    {ReplyCheck::memory_claim_matches_state, check_memory_claims},
    {ReplyCheck::tool_result_verified, check_tool_results},
    {ReplyCheck::unsupported_claim, check_causal_claims},
}};

std::string repaired_check_names(const VerificationResult& result) {
  Json names = Json::array();
  for (const CheckOutcome& outcome : result.outcomes) {
    if (outcome.status == CheckStatus::repaired) {
      names.push_back(reply_check_name(outcome.check));
    }
  }
  return names.dump();
}

}  // namespace

VerificationResult verify_reply(std::string_view reply, const ReplyFacts& facts) {
  VerificationResult result;
  result.text = std::string(reply);
  for (const ChainLink& link : kChain) {
    CheckStep step = link.run(std::move(result.text), facts);
    result.text = std::move(step.text);
    result.outcomes.push_back({step.status, link.check});
    if (step.finding) {
      result.findings.push_back(std::move(*step.finding));
    }
  }
  return result;
}

VerificationResult validate_reply(std::string_view reply, const ReplyFacts& facts,
                                  std::string_view complexity) {
  auto started = std::chrono::steady_clock::now();
  VerificationResult result = verify_reply(reply, facts);
  if (result.repaired()) {
    auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - started);
    logging::warn(kTarget, "response validator repaired the reply",
                  {{"complexity", std::string(complexity)},
                   {"checks", repaired_check_names(result)},
                   {"elapsed_us", std::to_string(static_cast<std::uint64_t>(elapsed.count()))}});
  }
  return result;
}

std::string validate_direct_reply(std::string reply, MemoryOutcome memory) {
  ReplyFacts facts{
      .memory = memory, .user_message = {}, .fact_domains = {}, .concerns_memory = true};
  return validate_reply(reply, facts, "deterministic").text;
}

}  // namespace mirevast::answer_checks
