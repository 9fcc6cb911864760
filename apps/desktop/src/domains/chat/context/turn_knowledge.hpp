#pragma once
// What the system already knows that bears on a chat message, gathered once per turn before
// the model's instructions are written: the account's live memories that share search terms
// with the message, its learned patterns, and the excerpts of its documents that match it.
// Cloud changes this device still owes its memories are carried out first; those that remain
// owed are named to the model, since its memories may then be stale. A source that cannot be
// read is left out and never fails the turn.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/chat/context/context_budget.hpp"
#include "domains/chat/context/context_section.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::chat {

struct TurnKnowledge {
  ContextSection memory;
  ContextSection documents;
};

TurnKnowledge retrieve_turn_knowledge(runtime::AppState& state, std::string_view question,
                                      const ContextBudget& budget);

}  // namespace mirevast::chat
