#pragma once
// The hosted side of the brain graph: the tables knowledge_nodes, knowledge_edges and
// learned_patterns, the hubs' business tables (as far as another domain has not made them),
// and the database functions the graph clients call. Each acts only in the organisation
// named by "org_id", which the bearer must be a member of (403 otherwise).
//
//   create_brain_node        a new active node; a label or note holding "sk_live_" or
//                            "password=" is refused by the guard (400, "brain_guard: credentials
//                            are never stored")
//   update_brain_node        label and note of an active node
//   supersede_brain_node     the old node "superseded", an active successor in its domain
//   delete_brain_node        the node "deleted" (hard: removed with its edges)
//   link_knowledge_nodes     the edge of the two nodes and relation, made or made active again,
//                            answered as {"id", "from_node_id", "to_node_id", "relation_type"};
//                            unlink_brain_nodes marks matching edges deleted
//   upsert_knowledge_node    the node of a record (node type, ref table, ref id), made when
//                            missing, its label set; answered as {"id", "node_type",
//                            "ref_table", "ref_id", "label"}
//   review_learned_pattern   a pending pattern "confirmed" or "rejected"
//   search_brain_nodes       active nodes whose label or note holds the query, newest first
//   brain_node_relationships the active edges of a node with the node at the other end
//
// The other writes answer 204 with no body; a node or pattern the organisation lacks is 404.

#include <string>

namespace mirevast::testing {

class HostedBackend;

void serve_brain_graph(HostedBackend& backend);

// The node's id.
std::string add_knowledge_node(HostedBackend& backend, const std::string& organization,
                               const std::string& domain, const std::string& node_type,
                               const std::string& label, const std::string& status = "active",
                               const std::string& created_at = "2025-01-01T00:00:00Z");
void add_knowledge_edge(HostedBackend& backend, const std::string& organization,
                        const std::string& from, const std::string& to,
                        const std::string& relation_type, const std::string& status = "active");

}  // namespace mirevast::testing
