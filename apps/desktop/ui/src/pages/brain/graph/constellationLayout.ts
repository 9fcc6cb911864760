import type { BrainConstellation } from "./graphTypes";

export interface PlacedNode {
  id: string;
  label: string;
  hub: string;
  x: number;
  y: number;
}

export interface PlacedHub {
  id: string;
  label: string;
  count: number;
  x: number;
  y: number;
}

export interface ConstellationLayout {
  hubs: PlacedHub[];
  nodes: PlacedNode[];
  lines: { id: string; x1: number; y1: number; x2: number; y2: number }[];
}

// Hubs with nodes on a ring around the centre, each hub's nodes in a small ring around it;
// an edge is a line between its two placed nodes. Coordinates run from 0 to `size`.
export function layOutConstellation(constellation: BrainConstellation, size: number): ConstellationLayout {
  const centre = size / 2;
  const shown = constellation.hubs.filter((hub) => constellation.nodes.some((node) => node.hub === hub.id));
  const hubs = shown.map((hub, index) => {
    const angle = (2 * Math.PI * index) / Math.max(shown.length, 1) - Math.PI / 2;
    return { id: hub.id, label: hub.label, count: hub.count, x: centre + centre * 0.62 * Math.cos(angle), y: centre + centre * 0.62 * Math.sin(angle) };
  });
  const placed = new Map<string, PlacedNode>();
  for (const hub of hubs) {
    const members = constellation.nodes.filter((node) => node.hub === hub.id);
    members.forEach((node, index) => {
      const angle = (2 * Math.PI * index) / members.length;
      const radius = centre * (0.08 + 0.1 * ((index % 3) / 2));
      placed.set(node.id, { id: node.id, label: node.label, hub: hub.id, x: hub.x + radius * Math.cos(angle), y: hub.y + radius * Math.sin(angle) });
    });
  }
  const lines = constellation.edges.flatMap((edge) => {
    const from = placed.get(edge.from);
    const to = placed.get(edge.to);
    return from && to ? [{ id: edge.id, x1: from.x, y1: from.y, x2: to.x, y2: to.y }] : [];
  });
  return { hubs, nodes: [...placed.values()], lines };
}
