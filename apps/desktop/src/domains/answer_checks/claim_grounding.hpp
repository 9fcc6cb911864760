#pragma once
// Users often tell the assistant that it said something earlier. Before the answer, the
// message is searched for such an attribution and the claim is looked up in the whole stored
// conversation, of which the model itself sees only the last turns: the assistant said it,
// did not say it, or the history cannot tell.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "turn/context_source.hpp"

namespace mirevast::answer_checks {

// One stored message of the conversation, oldest first; the current user message included.
using HistoryMessage = turn::HistoryMessage;

struct ClaimFound {
  std::string excerpt;  // the assistant's wording around the match
};
struct ClaimNotFound {
  std::size_t assistant_messages = 0;  // all of them were searched
};
struct ClaimUnclear {};

using ClaimVerdict = std::variant<ClaimFound, ClaimNotFound, ClaimUnclear>;

// "found", "not_found", "unclear"
std::string_view claim_verdict_label(const ClaimVerdict& verdict);

struct ClaimGrounding {
  std::string claim;  // what the user attributes to the assistant
  ClaimVerdict verdict;
};

// What the message says the assistant said: the rest after the attribution that ends last;
// none when it attributes nothing, or nothing with a letter or digit.
std::optional<std::string> find_attributed_claim(std::string_view message);

// None when the message attributes nothing to the assistant.
std::optional<ClaimGrounding> ground_attributed_claim(std::string_view message,
                                                      std::span<const HistoryMessage> history);

std::vector<const HistoryMessage*> collect_assistant_messages(
    std::span<const HistoryMessage> history);

}  // namespace mirevast::answer_checks
