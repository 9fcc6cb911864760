// The records of the brain graph as the back end answers them.
export interface HubSummary {
  id: string;
  label: string;
  branch: "user" | "business" | "system";
  count: number;
  referenced: boolean;
}

export interface ClusterSummary {
  hub: string;
  id: string;
  label: string;
  count: number;
}

export interface BrainNode {
  id: string;
  hub: string;
  cluster: string | null;
  nodeType: string;
  label: string;
  summary: string | null;
  refTable: string | null;
  refId: string | null;
  status: string;
  confidenceClass: string;
  createdAt: string | null;
  updatedAt: string | null;
  editable: boolean;
}

export interface NodeRelationship {
  edgeId: string;
  relationType: string;
  direction: string;
  otherNodeId: string;
  otherLabel: string;
  otherNodeType: string;
  otherHub: string | null;
  confidenceClass: string;
}

export interface BrainHypothesis {
  id: string;
  patternType: string;
  description: string;
  hypothesis: string | null;
  source: string;
  status: string;
  createdAt: string | null;
}

export interface ConstellationEdge {
  id: string;
  from: string;
  to: string;
  relationType: string;
  confidenceClass: string;
}

export interface BrainConstellation {
  hubs: HubSummary[];
  nodes: BrainNode[];
  edges: ConstellationEdge[];
  total: number;
}
