import { invoke } from "../../../client/transport";
import { pageOrEmpty, type ListPage, type ListWindow } from "../../../components/paging/usePagedQuery";
import type {
  BrainConstellation,
  BrainHypothesis,
  BrainNode,
  ClusterSummary,
  HubSummary,
  NodeRelationship,
} from "./graphTypes";

export const searchLimit = 60;

// null: nobody is signed in to the cloud account, where the graph lives.
export const graphApi = {
  hubs: () => invoke<HubSummary[] | null>("brain_list_hubs"),
  clusters: (hub: string) => invoke<ClusterSummary[] | null>("brain_list_clusters", { hub }),
  nodes: (hub: string, cluster: string | null, window: ListWindow) =>
    invoke<ListPage<BrainNode> | null>("brain_list_nodes", { hub, cluster, ...window }).then((page) => pageOrEmpty(page, window)),
  search: (query: string) => invoke<BrainNode[] | null>("brain_search", { query, limit: searchLimit }),
  relationships: (nodeId: string) => invoke<NodeRelationship[] | null>("brain_node_relationships", { nodeId }),
  hypotheses: () => invoke<BrainHypothesis[] | null>("brain_list_hypotheses"),
  constellation: () => invoke<BrainConstellation | null>("brain_constellation"),
  create: (hub: string, label: string, summary: string | null) =>
    invoke<boolean>("brain_create_node", { hub, nodeType: "Fact", label, summary, confidenceClass: "user_confirmed" }),
  update: (nodeId: string, label: string, summary: string | null) =>
    invoke<boolean>("brain_update_node", { nodeId, label, summary }),
  supersede: (nodeId: string, label: string, summary: string | null) =>
    invoke<boolean>("brain_supersede_node", { nodeId, label, summary }),
  remove: (nodeId: string) => invoke<boolean>("brain_delete_node", { nodeId, hard: false }),
  unlink: (fromNodeId: string, toNodeId: string, relationType: string) =>
    invoke<boolean>("brain_unlink_nodes", { fromNodeId, toNodeId, relationType }),
  review: (patternId: string, decision: "confirmed" | "rejected") =>
    invoke<boolean>("brain_review_hypothesis", { patternId, decision }),
};

// The hubs the page offers to store knowledge in, the first preselected.
export const storeHubs = ["knowledge", "identity", "preferences", "projects", "people", "goals"] as const;

// The source tables whose records a module of their own shows.
export const moduleOfTable: Record<string, string> = {
  banking_transactions: "/banking",
  commerce_invoices: "/invoices",
  payouts: "/payouts",
  trading_analyses: "/trading",
  networking_leads: "/networking",
  business_goals: "/goals",
  commerce_customer_subscriptions: "/commerce",
};

// Unlinking removes the edge as stored: from this node for an outgoing one, towards it otherwise.
export function unlinkEnds(nodeId: string, relationship: Pick<NodeRelationship, "direction" | "otherNodeId">): [string, string] {
  return relationship.direction === "out" ? [nodeId, relationship.otherNodeId] : [relationship.otherNodeId, nodeId];
}

// A trimmed note, or null when nothing is left.
export function noteOrNull(text: string): string | null {
  const trimmed = text.trim();
  return trimmed === "" ? null : trimmed;
}
