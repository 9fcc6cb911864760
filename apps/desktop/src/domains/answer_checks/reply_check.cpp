#include "domains/answer_checks/reply_check.hpp"

#include <algorithm>

namespace mirevast::answer_checks {

std::string_view reply_check_name(ReplyCheck check) {
  switch (check) {
    case ReplyCheck::date_check:
      return "DATE_CHECK";
    case ReplyCheck::arithmetic_check:
      return "ARITHMETIC_CHECK";
    case ReplyCheck::memory_claim_matches_state:
      return "MEMORY_CLAIM_MATCHES_STATE";
    case ReplyCheck::tool_result_verified:
      return "TOOL_RESULT_VERIFIED";
    case ReplyCheck::unsupported_claim:
      return "UNSUPPORTED_CLAIM";
  }
  return "UNKNOWN_CHECK";
}

bool VerificationResult::repaired() const {
  return std::ranges::any_of(outcomes, [](const CheckOutcome& outcome) {
    return outcome.status == CheckStatus::repaired;
  });
}

}  // namespace mirevast::answer_checks
