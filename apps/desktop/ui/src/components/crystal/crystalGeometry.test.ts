import { describe, expect, it } from "vitest";
import { crystalPoints, geometryStep, rawStonePoints, sceneFigures } from "./crystalGeometry";

describe("the crystal's geometry", () => {
  it("cuts the same points for one progress, eight rings and the culet", () => {
    expect(crystalPoints(0.37)).toEqual(crystalPoints(0.37));
    expect(crystalPoints(0.37)).not.toEqual(crystalPoints(0.39));
    expect(crystalPoints(1)).toHaveLength(16 * 3 + 32 * 3 + 16 * 2 + 8);
    expect(rawStonePoints()).toEqual(rawStonePoints());
    expect(rawStonePoints()).toHaveLength(1 + 4 + 10 + 10 + 9 + 8 + 9);
  });

  it("grows the crown late: rings 1 and 2 stay raw until 0.62", () => {
    const top = (p: number) => Math.max(...crystalPoints(p).map(([, y]) => y));
    expect(top(0)).toBeGreaterThan(1.5);
    expect(top(0.6)).toBeCloseTo(top(0), 1);
    expect(top(1)).toBeLessThan(1.42);
  });

  it("rebuilds only at steps of 0.02", () => {
    expect(geometryStep(0.509)).toBe(0.5);
    expect(geometryStep(0.511)).toBe(0.52);
    expect(geometryStep(-1)).toBe(0);
    expect(geometryStep(2)).toBe(1);
  });

  it("shows the stone and the inner crystal at 0, neither stone nor its glow at 1", () => {
    expect(sceneFigures(0)).toEqual({ crystalScale: 0.34, stoneY: 0.6, stoneScale: 1, stoneVisible: true, inner: 0 });
    const top = sceneFigures(1);
    expect(top.crystalScale).toBe(1);
    expect(top.stoneVisible).toBe(false);
    expect(sceneFigures(0.16).inner).toBe(1);
    expect(sceneFigures(0.7).inner).toBeCloseTo(0.5);
  });
});
