#pragma once
// What the system already knows that bears on a chat message, gathered once per turn before
// the model's instructions are written: the account's live memories that share search terms
// with the message and its learned patterns, the excerpts of its documents that match it, and,
// when asked, the facts of its business domains from the local tables, read one after another,
// with the nodes and links of its knowledge graph in the cloud read beside them. Cloud
// changes this device still owes its memories are carried out first; those that remain owed
// are named to the model, since its memories may then be stale. A source that cannot be read
// is left out and never fails the turn; one read for an account that is signed out or replaced
// by the time it is done is discarded.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/chat/context/context_budget.hpp"
#include "assistant/chat/context/context_section.hpp"
#include "assistant/chat/context/graph_context.hpp"
#include "assistant/chat/referring_expression.hpp"
#include "domains/brain/domain_brains.hpp"

namespace mirevast::runtime {
struct AppState;
}

namespace mirevast::chat {

struct TurnKnowledgeRequest {
  std::string_view question;
  const ContextBudget& budget;
  const TurnCloud* cloud = nullptr;
  // What a question that names nothing itself refers to; the graph is searched for it.
  const std::optional<ReferringResolution>& referent;
  bool domain_brains = false;  // ask the business domains' brains too
  TurnAccount account = {};    // nobody signed in unless given
};

// In the order the model reads them.
struct TurnKnowledge {
  ContextSection memory;
  ContextSection documents;
  ContextSection brain;
  brain::GatheredFacts domains;
};

TurnKnowledge retrieve_turn_knowledge(runtime::AppState& state,
                                      const TurnKnowledgeRequest& request);

}  // namespace mirevast::chat
