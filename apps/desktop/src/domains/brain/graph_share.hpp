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

#include <span>

#include "domains/brain/brain_node.hpp"
#include "turn/context_source.hpp"

namespace mirevast::brain {

struct GraphLink {
  std::string from_label;
  std::string relation_type;
  std::string to_label;
};

struct GraphContext {
  std::vector<BrainNode> nodes;
  std::vector<GraphLink> links;
};

// None when there is neither a node nor a link. Labels, summaries and relation types are the
// backend's text and go in through block_slot_text; a label stays on its line.
std::optional<std::string> format_brain_context(const GraphContext& context);

// At most `graph_terms` of the terms, searched for 8 nodes each, all at once; the nodes without
// repeats of an id, at most `nodes` of them; the links of the first `walk_nodes`, walked all at
// once.
turn::ContextShare gather_graph_context(const turn::TurnCloud* cloud, std::string_view message,
                                        const turn::ContextShares& shares,
                                        std::span<const std::string> terms);

// The graph's share of a turn, read with the turn's token and kept only while that account is
// still the signed-in one; beside the local reads when there is an account to read it for.
turn::ContextSource graph_source();

}  // namespace mirevast::brain
