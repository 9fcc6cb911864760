import { describe, expect, it } from "vitest";
import { brainModel, brainQualities, brainRadius } from "./brainGeometry";
import { fractalNoise, ridgedNoise, valueNoise } from "./valueNoise";
import { normalised } from "./vectors";

describe("the procedural brain", () => {
  it("gives the same brain for one seed and another for the next", () => {
    const a = brainModel("low", 1337);
    const b = brainModel("low", 1337);
    expect(b.paths).toEqual(a.paths);
    expect(b.nodes).toEqual(a.nodes);
    expect(Array.from(b.cerebrum.positions.slice(0, 300))).toEqual(Array.from(a.cerebrum.positions.slice(0, 300)));
    expect(brainModel("low", 1338).paths[0][0]).not.toEqual(a.paths[0][0]);
  });

  it.each(["low", "medium"] as const)("holds the %s quality's counts", (quality) => {
    const q = brainQualities[quality];
    const model = brainModel(quality);
    const [rows, columns] = q.cerebrum;
    expect(model.cerebrum.positions.length).toBe((rows + 1) * (columns + 1) * 3);
    expect(model.cerebrum.indices.length).toBe(rows * columns * 6);
    expect(model.paths.map((paths) => paths.length)).toEqual(q.paths);
    expect(model.paths.map((paths) => paths[0].length)).toEqual([23, 17, 12]);
    expect(model.contours).toHaveLength(q.contours);
    expect(model.contours[0]).toHaveLength(19);
    expect(model.nodes).toHaveLength(q.nodes);
    expect(model.clusters).toHaveLength(q.clusters);
    expect(model.pulses).toHaveLength(q.pulses);
    const hot = model.nodes.filter((node) => node.kind === "hot").length;
    expect(hot).toBe(q.nodes - Math.ceil(q.nodes * 0.97));
    for (const cluster of model.clusters) {
      expect(cluster.nodes.length).toBeGreaterThanOrEqual(10);
      expect(cluster.nodes.length).toBeLessThanOrEqual(25);
    }
  });

  it("keeps every path on its own half, off the middle plane", () => {
    for (const path of brainModel("low").paths.flat()) {
      const side = Math.sign(path[0][0]);
      for (const point of path) expect(side * normalised(point)[0]).toBeGreaterThanOrEqual(0.054);
    }
  });

  it("cuts the fissure down the middle and flattens the base", () => {
    const top = (x: number) => brainRadius(normalised([x, 0.9, 0.1]), 1337).radius;
    expect(top(0)).toBeLessThan(top(0.35) - 0.12);
    const below = brainRadius([0, -1, 0], 1337).radius;
    expect(below).toBeLessThan(0.79);
    for (let k = 0; k < 200; k += 1) {
      const e = normalised([Math.sin(k * 1.7), Math.cos(k * 0.9), Math.sin(k * 2.3 + 1)]);
      expect(brainRadius(e, 1337).radius).toBeGreaterThanOrEqual(0.2);
    }
  });
});

describe("value noise", () => {
  it("is smooth, seeded and within its range", () => {
    expect(valueNoise(1.3, 2.7, -0.4, 5)).toBe(valueNoise(1.3, 2.7, -0.4, 5));
    expect(valueNoise(1.3, 2.7, -0.4, 5)).not.toBe(valueNoise(1.3, 2.7, -0.4, 6));
    expect(Math.abs(valueNoise(0.5, 0.5, 0.5, 1) - valueNoise(0.5001, 0.5, 0.5, 1))).toBeLessThan(0.01);
    for (let k = 0; k < 500; k += 1) {
      const [x, y, z] = [k * 0.37, k * 0.11, -k * 0.23];
      expect(Math.abs(valueNoise(x, y, z, 9))).toBeLessThanOrEqual(1);
      expect(Math.abs(fractalNoise(x, y, z, 9, 2))).toBeLessThanOrEqual(0.55 + 0.55 * 0.52);
      const ridge = ridgedNoise(x, y, z, 9, 2);
      expect(ridge).toBeGreaterThanOrEqual(0);
      expect(ridge).toBeLessThanOrEqual(1);
    }
  });
});
