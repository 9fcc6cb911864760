import { describe, expect, it } from "vitest";
import {
  bodyRadius,
  computeBrainLayout,
  diamondFillRatio,
  diamondWireframe,
  easeTowards,
  hubAnchors,
  morphBrainLayout,
  type DiamondLink,
  settleSeconds,
  type DiamondNode,
} from "./brainDiamondLayout";

const node = (id: string, group: string, isHub = false): DiamondNode => ({ id, label: id, group, color: "#fff", size: 1, isHub, dim: false });

// Hubs of three groups, each with its members and member links; a few relations across.
function graph(perHub: number): { nodes: DiamondNode[]; links: DiamondLink[] } {
  const nodes: DiamondNode[] = [];
  const links: DiamondLink[] = [];
  for (const group of ["knowledge", "people", "banking"]) {
    nodes.push(node(`hub:${group}`, group, true));
    for (let k = 0; k < perHub; k += 1) {
      nodes.push(node(`${group}-${k}`, group));
      links.push({ source: `hub:${group}`, target: `${group}-${k}`, kind: "member" });
    }
  }
  links.push({ source: "people-1", target: "banking-2", kind: "relation" }, { source: "x", target: "people-1", kind: "relation" });
  return { nodes, links };
}

const point = (array: Float32Array, i: number) => [array[i * 3], array[i * 3 + 1], array[i * 3 + 2]];

describe("the diamond's fill ratio", () => {
  it.each([
    [500, 1],
    [1200, 1],
    [0, 0],
    [-3, 0],
    [Number.NaN, 0],
    [Number.POSITIVE_INFINITY, 0],
    [250, 1 - 0.5 ** 1.6],
  ])("of %d is %d", (total, ratio) => {
    expect(diamondFillRatio(total)).toBeCloseTo(ratio, 12);
  });
});

describe("the diamond's geometry", () => {
  it("has 112 outline edges and 33 hub anchors, all on the body's outline", () => {
    const edges = diamondWireframe();
    expect(edges).toHaveLength(112);
    expect(hubAnchors).toHaveLength(33);
    for (const [x, y, z] of edges.flat()) expect(Math.hypot(x, z)).toBeLessThanOrEqual(bodyRadius(y) + 0.01);
  });
});

describe("the brain layout", () => {
  it("gives the same graph the same layout", () => {
    const { nodes, links } = graph(40);
    const first = computeBrainLayout(nodes, links);
    const second = computeBrainLayout(nodes.map((entry) => ({ ...entry })), [...links]);
    expect(second.cloud).toEqual(first.cloud);
    expect(second.diamond).toEqual(first.diamond);
    expect(computeBrainLayout(nodes, links, 99).cloud).not.toEqual(first.cloud);
  });

  it("fits the cloud within 1.25 and sets the diamond's points on or inside the body", () => {
    const { nodes, links } = graph(60);
    const { cloud, diamond } = computeBrainLayout(nodes, links);
    const reach = nodes.map((_, i) => Math.hypot(...point(cloud, i)));
    expect(Math.max(...reach)).toBeCloseTo(1.25, 5);
    nodes.forEach((entry, i) => {
      const [x, y, z] = point(diamond, i);
      expect(y).toBeGreaterThanOrEqual(-1.19);
      expect(y).toBeLessThanOrEqual(0.63);
      expect(Math.hypot(x, z)).toBeLessThanOrEqual(bodyRadius(Math.min(0.62, Math.max(-1.18, y))) + 0.02);
      // A hub with members stands on the girdle.
      if (entry.isHub) expect([y, Math.hypot(x, z)]).toEqual([expect.closeTo(0.16, 5), expect.closeTo(1, 5)]);
    });
  });

  it("keeps a single group's cloud around the origin", () => {
    const nodes = [node("hub:a", "a", true), ...Array.from({ length: 30 }, (_, k) => node(`a-${k}`, "a"))];
    const { cloud } = computeBrainLayout(nodes, []);
    const mean = [0, 1, 2].map((axis) => nodes.reduce((sum, _, i) => sum + cloud[i * 3 + axis], 0) / nodes.length);
    for (const value of mean) expect(Math.abs(value)).toBeLessThan(0.3);
  });

  it("sets the 34th hub on the first anchor, 5% further out", () => {
    const nodes = Array.from({ length: 34 }, (_, k) => node(`hub:${k}`, `g${k}`, true));
    const { diamond } = computeBrainLayout(nodes, []);
    const [x, y, z] = hubAnchors[0];
    expect(point(diamond, 0)).toEqual([expect.closeTo(x, 6), expect.closeTo(y, 6), expect.closeTo(z, 6)]);
    expect(point(diamond, 33)).toEqual([expect.closeTo(x * 1.05, 6), expect.closeTo(y, 6), expect.closeTo(z * 1.05, 6)]);
  });

  it("blends from the cloud to the diamond, eased and held within 0 and 1", () => {
    const layout = { cloud: Float32Array.of(0, 1, 2), diamond: Float32Array.of(2, 1, 0) };
    const out = new Float32Array(3);
    expect([...morphBrainLayout(layout, -1, out)]).toEqual([0, 1, 2]);
    expect([...morphBrainLayout(layout, 0.5, out)]).toEqual([1, 1, 1]);
    expect(morphBrainLayout(layout, 0.25, out)[0]).toBeCloseTo(2 * 0.15625, 6);
    expect([...morphBrainLayout(layout, 7, out)]).toEqual([2, 1, 0]);
  });

  // Eases from 0 to 1 at `fps` for `seconds`; answers where the point stands and whether it moves.
  function easeFor(fps: number, seconds: number): { at: number; moving: boolean } {
    const drawn = Float32Array.of(0);
    const target = Float32Array.of(1);
    let moving = true;
    for (let frame = 1; frame <= Math.round(seconds * fps); frame += 1) moving = easeTowards(drawn, target, 1 / fps, frame / fps);
    return { at: drawn[0], moving };
  }

  it.each([60, 24, 4, 1.5])("eases the points by time, at %s frames a second alike, and stands them still by the settle time", (fps) => {
    const early = easeFor(fps, 0.5);
    expect(early.moving).toBe(true);
    // A frame slower than a quarter second eases no further than one of a quarter second.
    expect(early.at).toBeCloseTo(fps >= 4 ? easeFor(60, 0.5).at : 1 - 0.5 ** (0.25 / 0.16), 1);
    expect(easeFor(fps, settleSeconds)).toEqual({ at: 1, moving: false });
  });
});
