#pragma once
// A payout proposal pulled out of a model's answer to "turn this text into a payout": one
// compact JSON object, possibly in a ```json fence, checked before the payout form sees it.
// Nothing is stored here.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "base/json.hpp"

namespace mirevast::routing {

struct PayoutDraft {
  std::string occurred_on;  // "YYYY-MM-DD", a real calendar date
  std::int64_t amount_cents = 0;
  std::string currency;  // as the model wrote it
  std::string description;

  bool operator==(const PayoutDraft&) const = default;
};

struct PayoutDraftError {
  enum class Kind {
    unreadable,    // no object of the draft's form
    not_positive,  // the amount is 0 or below
    bad_date,      // no real YYYY-MM-DD date
  };
  Kind kind;
};

// The German text for the user.
std::string_view describe(const PayoutDraftError& error);

// The trimmed text; when it opens with a fence, what stands between "```" (with any "json"
// after it) and the last closing "```".
std::string strip_json_fence(std::string_view text);

// The answer's object with all four members, or an array of the four in order, and nothing
// around it; the amount is checked before the date.
std::expected<PayoutDraft, PayoutDraftError> extract_payout_draft(std::string_view answer);

// {"occurredOn", "amountCents", "currency", "description"}, as a value and as its text.
Json payout_draft_json(const PayoutDraft& draft);
std::string serialize_payout_draft(const PayoutDraft& draft);

}  // namespace mirevast::routing
