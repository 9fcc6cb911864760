import { describe, expect, it } from "vitest";
import { bandOpacity, changeLine, leastRadius, ringRadius } from "./ringGeometry";

describe("the period rings", () => {
  it("word the change under the total", () => {
    const cases: [number, number, number | null, string][] = [
      [0, 0, null, "noch keine Auszahlung erfasst"],
      [500, 0, null, "kein Vormonat zum Vergleich"],
      [4000, 3000, 33.333, "+33,3% vs. Vormonat"],
      [1000, 4000, -75, "−75,0% vs. Vormonat"],
      [3000, 3000, 0, "+0,0% vs. Vormonat"],
    ];
    for (const [current, previous, percentage, line] of cases) expect(changeLine(current, previous, percentage)).toBe(line);
  });

  it("give the totals rings by area, never inside the centre label", () => {
    expect(ringRadius(100, 100, 200, 50)).toBe(200);
    expect(ringRadius(25, 100, 200, 50)).toBe(100);
    expect(ringRadius(1, 100, 200, 50)).toBe(50);
    expect(leastRadius(60, 80, 200)).toBe(60);
    expect(leastRadius(0, 0, 200)).toBe(40);
    expect(leastRadius(400, 300, 200)).toBe(120);
    expect(bandOpacity(100, 100)).toBeCloseTo(0.23);
    expect(bandOpacity(50, 100)).toBeCloseTo(0.2 * 0.125 + 0.03);
  });
});
