import { describe, expect, it } from "vitest";
import type { BrainConstellation, BrainNode, HubSummary } from "../graph/graphTypes";
import { brainModel, searchHits } from "./brainModel";
import { emphasisOf, hubLabelOpacity, linkOpacity } from "./diamondEmphasis";

const hub = (id: string, branch: HubSummary["branch"], count: number): HubSummary => ({ id, label: id, branch, count, referenced: false });
const entry = (id: string, hubId: string, confidenceClass = "user_confirmed"): BrainNode => ({
  id,
  hub: hubId,
  cluster: null,
  nodeType: "Fact",
  label: id,
  summary: null,
  refTable: null,
  refId: null,
  status: "active",
  confidenceClass,
  createdAt: null,
  updatedAt: null,
  editable: true,
});

const graph: BrainConstellation = {
  total: 9,
  hubs: [hub("people", "user", 2), hub("knowledge", "user", 1), hub("payouts", "business", 1), hub("banking", "business", 1), hub("relationships", "system", 4), hub("goals", "business", 0)],
  nodes: [entry("a", "people"), entry("b", "people", "hypothesis"), entry("c", "knowledge"), entry("d", "payouts"), entry("x", "goals")],
  edges: [
    { id: "e1", from: "a", to: "c", relationType: "RELATED_TO", confidenceClass: "user_confirmed" },
    { id: "e2", from: "a", to: "x", relationType: "RELATED_TO", confidenceClass: "user_confirmed" },
  ],
};

describe("the brain view's model", () => {
  it("draws counted hubs and their entries, member links, relations between drawn entries and the hub chains", () => {
    const { nodes, links } = brainModel(graph);
    expect(nodes.map((node) => node.id)).toEqual(["hub:people", "hub:knowledge", "hub:payouts", "hub:banking", "a", "b", "c", "d"]);
    expect(nodes.find((node) => node.id === "hub:people")?.size).toBeCloseTo(3.2 + 1.6 * Math.log10(3), 10);
    // Two edges touch a, one of them to an entry that is not drawn.
    expect(nodes.find((node) => node.id === "a")?.size).toBeCloseTo(1.15 + 0.28 * 2, 10);
    expect(nodes.find((node) => node.id === "b")?.dim).toBe(true);
    expect(links.map((link) => `${link.kind} ${link.source}-${link.target}`)).toEqual([
      "member hub:people-a",
      "member hub:people-b",
      "member hub:knowledge-c",
      "member hub:payouts-d",
      "relation a-c",
      "member hub:people-hub:knowledge",
      "member hub:payouts-hub:banking",
      "member hub:people-hub:payouts",
    ]);
  });

  it("finds entries from two characters on", () => {
    const { nodes } = brainModel(graph);
    expect(searchHits(nodes, " a")).toBeNull();
    expect(searchHits(nodes, "pe")).toEqual(new Set());
  });

  it("stresses a focused point with its neighbours, else the search's hits", () => {
    const { nodes } = brainModel(graph);
    const ends = Int32Array.of(0, 4, 0, 5, 4, 6);
    const out = new Float32Array(nodes.length);
    expect([...emphasisOf(nodes, ends, { index: 4, highlighted: null }, out)]).toEqual(
      [1, 0.14, 0.14, 0.14, 1.9, 0.14, 1, 0.14].map(Math.fround),
    );
    const hits = nodes.map((node) => node.id === "c");
    expect([...emphasisOf(nodes, ends, { index: null, highlighted: hits }, out)]).toEqual([0.14, 0.14, 0.14, 0.14, 0.14, 0.14, 1.9, 0.14].map(Math.fround));
    expect([...emphasisOf(nodes, ends, { index: null, highlighted: null }, out)]).toEqual([1, 1, 1, 1, 1, 0.55, 1, 1].map(Math.fround));
    const alpha = linkOpacity(["member", "member", "relation"], ends, { index: 5, highlighted: null }, 0.5, new Float32Array(6));
    expect([...alpha]).toEqual([0.08, 0.08, 2.2, 2.2, 0.08, 0.08].map(Math.fround));
    expect(linkOpacity(["member", "member", "relation"], ends, { index: null, highlighted: null }, 0.5, new Float32Array(6))[4]).toBeCloseTo(0.825, 6);
  });

  it("fades hub labels out as the diamond forms, but not a focused one", () => {
    expect([0, 0.25, 0.4, 0.55, 1].map((maturity) => hubLabelOpacity(maturity, false))).toEqual([1, 1, expect.closeTo(0.5, 10), 0, 0]);
    expect(hubLabelOpacity(1, true)).toBe(1);
  });
});
