import { describe, expect, it } from "vitest";
import { layOutConstellation } from "./constellationLayout";
import type { BrainConstellation, BrainNode } from "./graphTypes";

const node = (id: string, hub: string): BrainNode => ({
  id,
  hub,
  cluster: null,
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

describe("the constellation's layout", () => {
  it("places only hubs with nodes and draws only links between placed nodes", () => {
    const constellation: BrainConstellation = {
      hubs: [
        { id: "people", label: "Personen", branch: "user", count: 2, referenced: false },
        { id: "apps", label: "Apps", branch: "system", count: 0, referenced: false },
        { id: "knowledge", label: "Wissen", branch: "system", count: 1, referenced: true },
      ],
      nodes: [node("a", "people"), node("b", "people"), node("c", "knowledge")],
      edges: [
        { id: "e1", from: "a", to: "c", relationType: "RELATED_TO", confidenceClass: "user_confirmed" },
        { id: "e2", from: "a", to: "gone", relationType: "RELATED_TO", confidenceClass: "user_confirmed" },
      ],
      total: 3,
    };
    const layout = layOutConstellation(constellation, 640);
    expect(layout.hubs.map((hub) => hub.id)).toEqual(["people", "knowledge"]);
    expect(layout.nodes).toHaveLength(3);
    expect(layout.lines.map((line) => line.id)).toEqual(["e1"]);
    for (const placed of layout.nodes) {
      expect(placed.x).toBeGreaterThanOrEqual(0);
      expect(placed.x).toBeLessThanOrEqual(640);
      expect(placed.y).toBeGreaterThanOrEqual(0);
      expect(placed.y).toBeLessThanOrEqual(640);
    }
  });
});
