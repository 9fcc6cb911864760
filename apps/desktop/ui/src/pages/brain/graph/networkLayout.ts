// Where the network explorer draws the graph: the centre node, the hubs on an ellipse in one
// sector per branch, the focused hub's clusters fanned out beside it, and the shown nodes on a
// sunflower spiral. Pure geometry in CSS pixels, so that it can be tested without a canvas.
import type { BrainNode, ClusterSummary, HubSummary } from "./graphTypes";

export const branchOrder = ["user", "business", "system"] as const;
export type Branch = (typeof branchOrder)[number];

export type FocusLevel = "hubs" | "clusters" | "nodes";
export interface Focus {
  level: FocusLevel;
  hub: string | null;
  cluster: string | null;
}

export type ElementKind = "centre" | "hub" | "cluster" | "node";

export interface Placed {
  kind: ElementKind;
  id: string;
  label: string;
  count: number | null;
  x: number;
  y: number;
  radius: number;
  faint: boolean;
  node?: BrainNode;
}

export interface BranchLabel {
  branch: Branch;
  x: number;
  y: number;
  faint: boolean;
}

export interface Link {
  from: string;
  to: string;
  weight: number;
  faint: boolean;
}

export interface NetworkLayout {
  elements: Placed[];
  branches: BranchLabel[];
  links: Link[];
}

export const centreId = "centre";
const branchGap = 0.16;
const centreRadius = 20;
const nodeRadius = 4.5;
const golden = Math.PI * (3 - Math.sqrt(5));

export interface NetworkInput {
  width: number;
  height: number;
  hubs: HubSummary[];
  clusters: ClusterSummary[];
  nodes: BrainNode[];
  focus: Focus;
  // Null without a search; else whether a label matches it.
  matches: ((label: string) => boolean) | null;
}

interface Sector {
  branch: Branch;
  start: number;
  size: number;
  hubs: HubSummary[];
}

// Clockwise from the top, a gap before each branch that has hubs; the sizes always leave room
// for three gaps, so with a branch missing the last sector ends one gap before the top.
export function branchSectors(hubs: HubSummary[]): Sector[] {
  const spread = 2 * Math.PI - branchOrder.length * branchGap;
  const sectors: Sector[] = [];
  let cursor = -Math.PI / 2;
  for (const branch of branchOrder) {
    const own = hubs.filter((hub) => hub.branch === branch);
    if (own.length === 0) continue;
    cursor += branchGap;
    const size = (spread * own.length) / hubs.length;
    sectors.push({ branch, start: cursor, size, hubs: own });
    cursor += size;
  }
  return sectors;
}

// Spread evenly over a span centred on `middle`: one alone sits in the middle.
const spreadAngle = (start: number, size: number, index: number, count: number) => start + (size * (index + 0.5)) / count;

const edgeRoom = 36;
const within = (value: number, size: number, room: number) => Math.min(size - room, Math.max(room, value));

const share = (count: number, largest: number) => (largest > 0 ? Math.sqrt(Math.max(0, count) / largest) : 0);

export function layoutNetwork(input: NetworkInput): NetworkLayout {
  const { width, height, focus } = input;
  const cx = width / 2;
  const cy = height / 2;
  const rx = Math.min(0.34 * width, 340);
  const ry = 0.36 * height;
  const short = Math.min(width, height);
  const faintBySearch = (label: string) => input.matches !== null && !input.matches(label);
  const hubFocused = focus.hub !== null && focus.level !== "hubs";

  const elements: Placed[] = [{ kind: "centre", id: centreId, label: "MIREVAST", count: null, x: cx, y: cy, radius: centreRadius, faint: false }];
  const branches: BranchLabel[] = [];
  const links: Link[] = [];
  const largestHub = Math.max(0, ...input.hubs.map((hub) => hub.count));
  let focusedHub = null as { angle: number; placed: Placed } | null;

  for (const sector of branchSectors(input.hubs)) {
    const middle = sector.start + sector.size / 2;
    branches.push({ branch: sector.branch, x: cx + 1.34 * rx * Math.cos(middle), y: cy + 1.34 * ry * Math.sin(middle), faint: hubFocused });
    for (const [index, hub] of sector.hubs.entries()) {
      const angle = spreadAngle(sector.start, sector.size, index, sector.hubs.length);
      const focused = hubFocused && hub.id === focus.hub;
      const scale = hubFocused && !focused ? 0.72 : 1;
      const placed: Placed = {
        kind: "hub",
        id: `hub:${hub.id}`,
        label: hub.label,
        count: hub.count,
        x: cx + rx * scale * Math.cos(angle),
        y: cy + ry * scale * Math.sin(angle),
        radius: focused ? 16 : 7 + 11 * share(hub.count, largestHub),
        faint: (hubFocused && !focused) || faintBySearch(hub.label),
      };
      elements.push(placed);
      links.push({ from: centreId, to: placed.id, weight: hub.count, faint: placed.faint });
      if (focused) focusedHub = { angle, placed };
    }
  }

  let base: Placed = focusedHub?.placed ?? elements[0];
  if (focusedHub) {
    const { angle, placed: hub } = focusedHub;
    const largestCluster = Math.max(0, ...input.clusters.map((cluster) => cluster.count));
    input.clusters.forEach((cluster, index) => {
      const at = spreadAngle(angle - 0.45 * Math.PI, 0.9 * Math.PI, index, input.clusters.length);
      const chosen = focus.level === "nodes" && cluster.id === focus.cluster;
      const placed: Placed = {
        kind: "cluster",
        id: `cluster:${cluster.id}`,
        label: cluster.label,
        count: cluster.count,
        // A hub near the edge fans its clusters outwards: they stay within the canvas.
        x: within(hub.x + 0.16 * short * Math.cos(at), width, edgeRoom),
        y: within(hub.y + 0.16 * short * Math.sin(at), height, edgeRoom),
        radius: 6 + 9 * share(cluster.count, largestCluster),
        faint: (focus.level === "nodes" && !chosen) || faintBySearch(cluster.label),
      };
      elements.push(placed);
      links.push({ from: hub.id, to: placed.id, weight: cluster.count, faint: placed.faint });
      if (chosen) base = placed;
    });
  }

  const centre = elements[0];
  input.nodes.forEach((node, index) => {
    const angle = index * golden;
    const distance = 0.42 * short * Math.sqrt((index + 0.5) / input.nodes.length) * 0.55;
    const x = base.x + distance * Math.cos(angle);
    const y = base.y + distance * Math.sin(angle);
    const placed: Placed = {
      kind: "node",
      id: `node:${node.id}`,
      label: node.label,
      count: null,
      x: x + 0.45 * (centre.x - x),
      y: y + 0.45 * (centre.y - y),
      radius: nodeRadius,
      faint: faintBySearch(node.label),
      node,
    };
    elements.push(placed);
    links.push({ from: base.id, to: placed.id, weight: 1, faint: placed.faint });
  });

  return { elements, branches, links };
}

// The smallest element whose radius, widened by 5 px, holds the point.
export function elementAt(layout: NetworkLayout, x: number, y: number): Placed | null {
  let best: Placed | null = null;
  for (const element of layout.elements) {
    if (Math.hypot(element.x - x, element.y - y) > element.radius + 5) continue;
    if (best === null || element.radius < best.radius) best = element;
  }
  return best;
}

// Node labels stay short on the canvas.
export function shortLabel(label: string): string {
  return label.length > 22 ? `${label.slice(0, 21)}…` : label;
}
