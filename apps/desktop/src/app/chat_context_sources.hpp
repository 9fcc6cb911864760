#pragma once
// The sources of a model turn's context in their order, declared once here: the memories with
// the learned patterns after them, the documents, the knowledge graph and the business
// domains' facts (read together, the graph beside the others); then the persona, the date
// arithmetic, the checked calculation and the answer style; after the conversation the notes on
// what the user attributes to the assistant and on an ambiguous question. The chat's own parts
// (the business block, the fetched outside data, the conversation) stand between them.

#include <vector>

#include "turn/context_source.hpp"

namespace mirevast::app {

std::vector<turn::ContextSource> chat_context_sources();

}  // namespace mirevast::app
