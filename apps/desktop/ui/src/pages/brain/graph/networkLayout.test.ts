import { describe, expect, it } from "vitest";
import type { BrainNode, ClusterSummary, HubSummary } from "./graphTypes";
import { branchSectors, elementAt, layoutNetwork, shortLabel, type NetworkInput } from "./networkLayout";

const hub = (id: string, branch: HubSummary["branch"], count = 4): HubSummary => ({ id, label: id, branch, count, referenced: false });
const cluster = (id: string, count: number): ClusterSummary => ({ hub: "people", id, label: id, count });
const node = (id: string): BrainNode => ({
  id,
  hub: "people",
  cluster: "a",
  nodeType: "Fact",
  label: id,
  summary: null,
  refTable: null,
  refId: null,
  status: "active",
  confidenceClass: "user_confirmed",
  createdAt: null,
  updatedAt: null,
  editable: true,
});

const base: NetworkInput = {
  width: 800,
  height: 460,
  hubs: [hub("people", "user"), hub("projects", "user"), hub("banking", "business", 16), hub("history", "system", 1)],
  clusters: [],
  nodes: [],
  focus: { level: "hubs", hub: null, cluster: null },
  matches: null,
};

describe("the network layout", () => {
  it("gives a branch without hubs no sector and no gap, so the last sector ends one gap before the top", () => {
    const sectors = branchSectors([hub("people", "user"), hub("history", "system"), hub("notes", "system")]);
    expect(sectors.map((sector) => sector.branch)).toEqual(["user", "system"]);
    expect(sectors[0].start).toBeCloseTo(-Math.PI / 2 + 0.16);
    expect(sectors[1].start).toBeCloseTo(sectors[0].start + sectors[0].size + 0.16);
    const last = sectors[1];
    expect(last.start + last.size).toBeCloseTo((3 * Math.PI) / 2 - 0.16);
    expect(sectors[1].size).toBeCloseTo(2 * sectors[0].size);
  });

  it("puts a lone hub in the middle of its sector, sizes hubs by count, and shrinks the others towards the centre on focus", () => {
    const open = layoutNetwork(base);
    const banking = open.elements.find((element) => element.id === "hub:banking")!;
    const [, business] = branchSectors(base.hubs);
    const middle = business.start + business.size / 2;
    expect(banking.x).toBeCloseTo(400 + 272 * Math.cos(middle));
    expect(banking.y).toBeCloseTo(230 + 0.36 * 460 * Math.sin(middle));
    expect(banking.radius).toBeCloseTo(18);
    expect(open.elements.find((element) => element.id === "hub:history")!.radius).toBeCloseTo(7 + 11 * 0.25);

    const focused = layoutNetwork({ ...base, focus: { level: "clusters", hub: "banking", cluster: null }, clusters: [cluster("a", 4), cluster("b", 1)] });
    const people = focused.elements.find((element) => element.id === "hub:people")!;
    const before = open.elements.find((element) => element.id === "hub:people")!;
    expect(people.x - 400).toBeCloseTo(0.72 * (before.x - 400));
    expect(people.faint).toBe(true);
    expect(focused.elements.find((element) => element.id === "hub:banking")!.radius).toBe(16);
    expect(focused.branches.every((label) => label.faint)).toBe(true);
    const clusters = focused.elements.filter((element) => element.kind === "cluster");
    expect(clusters.map((element) => element.radius)).toEqual([15, 10.5]);
    for (const element of clusters) expect(Math.hypot(element.x - banking.x, element.y - banking.y)).toBeCloseTo(0.16 * 460);
  });

  it("lays the nodes on a sunflower drawn towards the centre and finds the smallest element under the pointer", () => {
    const layout = layoutNetwork({ ...base, focus: { level: "nodes", hub: "people", cluster: null }, nodes: [node("n0"), node("n1"), node("n2")] });
    const people = layout.elements.find((element) => element.id === "hub:people")!;
    const first = layout.elements.find((element) => element.id === "node:n0")!;
    const distance = 0.42 * 460 * Math.sqrt(0.5 / 3) * 0.55;
    expect(first.x).toBeCloseTo(people.x + distance + 0.45 * (400 - people.x - distance));
    expect(first.y).toBeCloseTo(people.y + 0.45 * (230 - people.y));
    expect(layout.links.filter((link) => link.from === "hub:people" && link.weight === 1)).toHaveLength(3);
    expect(elementAt(layout, first.x + 9, first.y)?.id).toBe("node:n0");
    expect(elementAt(layout, first.x + 10, first.y)?.id).not.toBe("node:n0");
  });

  it.each([
    ["Kurz", "Kurz"],
    ["a".repeat(22), "a".repeat(22)],
    ["a".repeat(23), `${"a".repeat(21)}…`],
  ])("shortens %s on the canvas", (label, shown) => expect(shortLabel(label)).toBe(shown));
});
