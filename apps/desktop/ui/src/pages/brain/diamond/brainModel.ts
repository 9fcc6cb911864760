import { moduleOfTable } from "../graph/graphApi";
import type { BrainConstellation, HubSummary } from "../graph/graphTypes";
import type { DiamondLink, DiamondNode } from "./brainDiamondLayout";
import { hubColour } from "./hubColours";

// What the brain view draws of the account's graph: a point per hub that holds entries, a
// point per drawn entry of such a hub, member links from hubs to their entries and along the
// hubs of each branch, and the relations between drawn entries. Relationships are a hub of
// their own in the counts, but are drawn as the relation links.

export const relationshipsHub = "relationships";
const relationColour = "#F5D0FF";
export const hubPointPrefix = "hub:";

export interface BrainModel {
  nodes: DiamondNode[];
  links: DiamondLink[];
}

export function countedHubs(constellation: BrainConstellation): HubSummary[] {
  return constellation.hubs.filter((hub) => hub.count > 0 && hub.id !== relationshipsHub);
}

export interface BrainFigures {
  points: number;
  links: number;
  areas: number;
}

export function brainFigures(constellation: BrainConstellation): BrainFigures {
  const relations = constellation.hubs.find((hub) => hub.id === relationshipsHub)?.count ?? 0;
  return { points: constellation.total, links: constellation.total + relations, areas: countedHubs(constellation).length };
}

function edgeCounts(constellation: BrainConstellation): Map<string, number> {
  const counts = new Map<string, number>();
  for (const edge of constellation.edges) {
    counts.set(edge.from, (counts.get(edge.from) ?? 0) + 1);
    counts.set(edge.to, (counts.get(edge.to) ?? 0) + 1);
  }
  return counts;
}

// Each branch's hubs in a chain, then the branches' first hubs in a chain.
function hubChains(hubs: readonly HubSummary[]): DiamondLink[] {
  const byBranch = new Map<string, string[]>();
  for (const hub of hubs) byBranch.set(hub.branch, [...(byBranch.get(hub.branch) ?? []), hubPointPrefix + hub.id]);
  const chain = (ids: string[]): DiamondLink[] =>
    ids.slice(1).map((id, k) => ({ source: ids[k], target: id, kind: "member" as const }));
  const branches = [...byBranch.values()];
  return [...branches.flatMap(chain), ...chain(branches.map((ids) => ids[0]))];
}

export function brainModel(constellation: BrainConstellation): BrainModel {
  const hubs = countedHubs(constellation);
  const drawnHubs = new Set(hubs.map((hub) => hub.id));
  const touching = edgeCounts(constellation);
  const nodes: DiamondNode[] = hubs.map((hub) => ({
    id: hubPointPrefix + hub.id,
    label: hub.label,
    group: hub.id,
    color: hubColour(hub.id).primary,
    size: 3.2 + 1.6 * Math.log10(1 + hub.count),
    isHub: true,
    dim: false,
  }));
  const links: DiamondLink[] = [];
  for (const entry of constellation.nodes) {
    if (!drawnHubs.has(entry.hub)) continue;
    nodes.push({
      id: entry.id,
      label: entry.label,
      group: entry.hub,
      color: hubColour(entry.hub).secondary,
      size: 1.15 + 0.28 * Math.min(8, touching.get(entry.id) ?? 0),
      isHub: false,
      dim: entry.confidenceClass === "hypothesis",
    });
    links.push({ source: hubPointPrefix + entry.hub, target: entry.id, kind: "member" });
  }
  const drawn = new Set(nodes.map((entry) => entry.id));
  for (const edge of constellation.edges) {
    if (drawn.has(edge.from) && drawn.has(edge.to)) links.push({ source: edge.from, target: edge.to, kind: "relation", color: relationColour });
  }
  links.push(...hubChains(hubs));
  return { nodes, links };
}

// The entries whose label holds the text, from two characters on; null below that.
export function searchHits(nodes: readonly DiamondNode[], query: string): Set<string> | null {
  const text = query.trim().toLocaleLowerCase("de-DE");
  if (text.length < 2) return null;
  return new Set(nodes.filter((entry) => !entry.isHub && entry.label.toLocaleLowerCase("de-DE").includes(text)).map((entry) => entry.id));
}

// The module page a business record's entry opens, where it has one.
export function modulePath(refTable: string | null): string | null {
  return refTable !== null && Object.hasOwn(moduleOfTable, refTable) ? moduleOfTable[refTable] : null;
}

// "RELATED_TO" as "related to".
export function relationText(relationType: string): string {
  return relationType.replaceAll("_", " ").toLowerCase();
}
