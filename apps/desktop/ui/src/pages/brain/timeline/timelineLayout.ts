// Where the timeline canvas draws the module graph: the organisation in the middle, the
// modules on an ellipse around it from the top, sized by their counts. Pure geometry.
export interface ModuleNode {
  id: string;
  label: string;
  count: number;
}

export interface ModuleEdge {
  from: string;
  to: string;
  count: number;
}

export interface ModuleGraph {
  nodes: ModuleNode[];
  edges: ModuleEdge[];
}

export const organizationId = "organization";

export interface PlacedModule extends ModuleNode {
  x: number;
  y: number;
  radius: number;
}

export function layoutModules(graph: ModuleGraph, width: number, height: number): PlacedModule[] {
  const others = graph.nodes.filter((node) => node.id !== organizationId);
  const largest = Math.max(0, ...others.map((node) => node.count));
  const rx = Math.min(0.33 * width, 320);
  const ry = 0.33 * height;
  return graph.nodes.map((node) => {
    if (node.id === organizationId) return { ...node, x: width / 2, y: height / 2, radius: 26 };
    const index = others.indexOf(node);
    const angle = -Math.PI / 2 + (2 * Math.PI * index) / others.length;
    const share = largest > 0 ? Math.sqrt(Math.max(0, node.count) / largest) : 0;
    return { ...node, x: width / 2 + rx * Math.cos(angle), y: height / 2 + ry * Math.sin(angle), radius: 9 + 17 * share };
  });
}

// The nodes a focused node leaves undimmed: itself and those it shares an edge with.
export function neighboursOf(graph: ModuleGraph, id: string): Set<string> {
  const near = new Set([id]);
  for (const edge of graph.edges) {
    if (edge.from === id) near.add(edge.to);
    if (edge.to === id) near.add(edge.from);
  }
  return near;
}

// The modules a node opens from the timeline; others have no page of their own here.
export const moduleRoutes: Record<string, string> = {
  payouts: "/payouts",
  banking: "/banking",
  trading: "/trading",
  networking: "/networking",
  invoices: "/invoices",
  commerce: "/commerce",
};
// A click on the focused node on the canvas opens these; commerce only from its button.
export const canvasOpens = new Set(["payouts", "banking", "trading", "networking", "invoices"]);
