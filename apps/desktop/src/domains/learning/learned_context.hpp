#pragma once
// The learned patterns a chat turn shows the model: the confirmed ones to follow, the observed
// guesses to weigh but never state as fact, in one block of at most 3000 characters whatever
// the account has learned. The proposals are outside text and go in through block_slot_text.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "domains/learning/learning_candidate.hpp"
#include "runtime/app_state.hpp"
#include "turn/context_source.hpp"

namespace mirevast::learning {

inline constexpr std::size_t kLearnedBlockCap = 3000;

// At most 400 characters, cut at a blank where that keeps 200 or more, then " […gekürzt]".
std::string shorten_learning_text(std::string_view text);

// None when no candidate is confirmed, or active and other than a hypothesis.
std::optional<std::string> format_learned_context(std::span<const LearningCandidate> candidates);

// The block of the scope's learned patterns for the question and the line that names how many
// were applied, which a turn shows after its memories; none when the database cannot be read.
// A fixed number of patterns, not the memory budget, since the block has its own size cap.
turn::ContextShare learned_share(runtime::AppState& state, std::string_view scope,
                                 std::string_view question);

}  // namespace mirevast::learning
