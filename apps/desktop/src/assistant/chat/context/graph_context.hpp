#pragma once
// What the account's knowledge graph in the cloud contributes to a chat turn: the nodes that
// match the key terms of the message (or the one thing a follow-up question refers to), and the
// links of the first of them, as a block the model reads as data. Asked only in cloud mode with
// a signed-in account, only when the message touches a hub of the graph, and within the turn's
// graph budget. It never fails the turn: a failed search or walk is logged and left out.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assistant/chat/context/context_budget.hpp"
#include "assistant/chat/context/context_section.hpp"
#include "assistant/chat/referring_expression.hpp"
#include "domains/brain/brain_cloud.hpp"
#include "domains/brain/brain_node.hpp"

namespace mirevast::chat {

// The turn's cloud context: present in cloud mode with a signed-in account.
struct TurnCloud {
  brain::BrainCloudContext brain;
  std::string user_id;  // the account the token belongs to
};

struct GraphLink {
  std::string from_label;
  std::string relation_type;
  std::string to_label;
};

struct GraphContext {
  std::vector<brain::BrainNode> nodes;
  std::vector<GraphLink> links;
};

// None when there is neither a node nor a link. Labels, summaries and relation types are the
// backend's text and go in through block_slot_text; a label stays on its line.
std::optional<std::string> format_brain_context(const GraphContext& context);

// At most `graph_terms` searches of 8 nodes each, all at once; the nodes without repeats of an
// id, at most `nodes` of them; the links of the first `walk_nodes`, walked all at once.
ContextSection gather_graph_context(const TurnCloud* cloud, std::string_view message,
                                    const ContextBudget& budget,
                                    const std::optional<ReferringResolution>& referent);

}  // namespace mirevast::chat
