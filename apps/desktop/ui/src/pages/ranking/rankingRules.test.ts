import { describe, expect, it } from "vitest";
import { countryFlag, ownPercentile, rankBadge } from "./rankingRules";

describe("the ranking's rules", () => {
  it("gives each placement its badge", () => {
    const cases: [number, number, string | null][] = [
      [1, 1, "first"],
      [3, 300, "top3"],
      [3, 3, null],
      [10, 11, "top10"],
      [12, 2000, "top1Percent"],
      [1, 100, "first"],
      [50, 200, "top100"],
      [150, 200, null],
    ];
    for (const [rank, listed, badge] of cases) expect(rankBadge(rank, listed), `${rank} of ${listed}`).toBe(badge);
  });

  it("turns two Latin letters into a flag and nothing else", () => {
    expect(countryFlag("DE")).toBe("🇩🇪");
    expect(countryFlag("de")).toBe("🇩🇪");
    expect(countryFlag("D1")).toBe("");
    expect(countryFlag("DEU")).toBe("");
    expect(countryFlag(null)).toBe("");
  });

  it("counts the own position from the top, at least 0.1", () => {
    expect(ownPercentile(1, 1)).toBe(100);
    expect(ownPercentile(1, 5000)).toBe(0.1);
    expect(ownPercentile(3, 120)).toBe(2.5);
    expect(ownPercentile(null, 10)).toBeNull();
    expect(ownPercentile(1, 0)).toBeNull();
  });
});
