#pragma once
// What the system already knows that bears on a chat message, gathered once per turn before
// the model's instructions are written: for now the account's live memories that share search
// terms with the message. A source that cannot be read is left out and never fails the turn.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "domains/chat/context_budget.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::chat {

// What a section drew on, for the turn's list of sources.
struct SourceNote {
  std::string label;
  std::vector<std::string> lines;
};

// A block for the model's instructions and its source note; either may be absent.
struct ContextSection {
  std::optional<std::string> text;
  std::optional<SourceNote> source;
};

struct TurnKnowledge {
  ContextSection memory;
};

TurnKnowledge retrieve_turn_knowledge(runtime::AppState& state, std::string_view question,
                                      const ContextBudget& budget);

}  // namespace mirevast::chat
