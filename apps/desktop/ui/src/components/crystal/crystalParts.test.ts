import { describe, expect, it } from "vitest";
import { distance, type Vec3 } from "../scenes/vectors";
import { crystalPoints } from "./crystalGeometry";
import { cameraFraming, chipFlight, crystalNetwork, linkDot, orbitingShards, roughenStone, shardVisibility, stoneChips, walkerAt } from "./crystalParts";

describe("the crystal's parts", () => {
  it("roughens the stone the same way for the same corner, within its noise", () => {
    const corner = [0.3, -0.4, 0.2];
    const positions = new Float32Array([...corner, ...corner, 0, 0.1, 0.4]);
    const colours = roughenStone(positions);
    expect(Array.from(positions.slice(0, 3))).toEqual(Array.from(positions.slice(3, 6)));
    expect(distance([positions[0], positions[1], positions[2]], corner as Vec3)).toBeLessThan(0.045);
    for (const c of colours) {
      expect(c).toBeGreaterThanOrEqual(0.6);
      expect(c).toBeLessThanOrEqual(1);
    }
  });

  it("spreads 14 nodes from the highest vertex, eight on the crystal and six on shells", () => {
    const vertices = crystalPoints(1);
    const network = crystalNetwork(vertices, 1.2);
    const top = Math.max(...vertices.map((v) => v[1]));
    expect(network.nodes).toHaveLength(14);
    expect(network.surfaceCount).toBe(8);
    expect(network.nodes[0].at[1]).toBe(top);
    expect(network.nodes[1].at).not.toEqual(network.nodes[0].at);
    network.nodes.slice(8).forEach((node, k) => expect(Math.hypot(...node.at)).toBeCloseTo(1.2 * (1.09 + 0.055 * ((k + 8) % 4))));
    // Six ties of the shells, six of k to k + 2, three of every second k to k + 3, six to the surface.
    expect(network.links).toHaveLength(6 + 6 + 3 + 6);
    expect(network.nodes.map((node) => node.colour).slice(0, 4)).toEqual(["#FF33FF", "#AA33FF", "#D9AAFF", "#FF33FF"]);
  });

  it("runs the link dots and walkers on their clocks", () => {
    expect(linkDot(0, 2)).toEqual({ along: 0, opacity: 0, flash: 0 });
    expect(linkDot(0.12 * 2, 2).opacity).toBeCloseTo(1);
    expect(linkDot(0.875 * 2, 2).flash).toBeCloseTo(1);
    expect(linkDot(0.9 * 2, 2).opacity).toBe(0);
    expect(walkerAt(0, 1.6, 8)).toMatchObject({ from: 0, to: 1, along: 0.5, flash: 0 });
    expect(walkerAt(1, 4.8 + 4, 8)).toMatchObject({ from: 1, to: 0, along: 1 });
    expect(walkerAt(1, 4.8 + 4, 8).flash).toBeCloseTo(1);
  });

  it("fades the shards as the crystal is cut, keeping three at 0.4", () => {
    const shards = orbitingShards();
    expect(shards).toHaveLength(14);
    expect(shards.map((shard) => shardVisibility(shard, 1))).toEqual([0.4, 0.4, 0.4, ...Array(11).fill(0)]);
    expect(shards.every((shard) => shardVisibility(shard, 0) === 1)).toBe(true);
    expect(orbitingShards()).toEqual(shards);
  });

  it("breaks the chips off one after another", () => {
    const chips = stoneChips();
    expect(chips.map((chip) => chipFlight(chip, 0))).toEqual([0, 0, 0, 0, 0]);
    expect(chips.map((chip) => chipFlight(chip, 1))).toEqual([1, 1, 1, 1, 1]);
    const breaks = chips.map((chip) => chip.breakAt);
    expect([...breaks].sort()).toEqual(breaks);
  });

  it("frames the crystal and the stone below it", () => {
    const alone = cameraFraming(1, 1.2, null);
    expect(alone.shift).toBeCloseTo(0);
    expect(alone.distance).toBeCloseTo((1.24 * 1.28 + 0.16) / Math.tan((16 * Math.PI) / 180));
    const withStone = cameraFraming(0.5, 0.5, { top: 0.6, bottom: -2.5 });
    expect(withStone.shift).toBeCloseTo(0.95);
    expect(withStone.distance).toBeCloseTo((1.55 * 1.28 + 0.16) / Math.tan((16 * Math.PI) / 180));
  });
});
