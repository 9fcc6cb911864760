#pragma once
// A payout proposed from one German sentence by the provider the user set up for local chat
// (never the hosted chat): the model is told to answer with one compact JSON object, and that
// object, checked, is the proposal for the payout form. Nothing is stored. The answer is read
// to its end within a bound; a longer one is no proposal.

#include <cstddef>
#include <expected>
#include <string_view>

#include "domains/payouts/payouts_error.hpp"
#include "domains/routing/payout_draft.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::payouts {

inline constexpr std::size_t kMostDraftAnswerBytes = 64 * 1024;

// The text goes to the model as it is, at temperature 0.
std::expected<routing::PayoutDraft, PayoutsError> draft_payout_from_text(runtime::AppState& state,
                                                                         std::string_view text);

}  // namespace mirevast::payouts
