import { describe, expect, it } from "vitest";
import { crystalCut, growthProgress, levelLine } from "./growthLevels";

describe("growthProgress", () => {
  it.each([
    [0, 1, 0, 0, 100_000],
    [99_999, 1, 0.99999, 0.099999, 100_000],
    [100_000, 2, 0, 0.1, 250_000],
    [175_000, 2, 0.5, 0.15, 250_000],
    [24_999_999, 10, 0.99999993, 0.999999993, 25_000_000],
  ])("income %i is level %i", (income, stage, stageProgress, overall, next) => {
    const p = growthProgress(income);
    expect(p.stage).toBe(stage);
    expect(p.stageProgress).toBeCloseTo(stageProgress, 6);
    expect(p.overallProgress).toBeCloseTo(overall, 6);
    expect(p.nextThresholdCents).toBe(next);
    expect(p.formingStage).toBe(stage + 1);
    expect(p.isElite).toBe(false);
  });

  it("tops out at level 11 from 250,000 €", () => {
    for (const income of [25_000_000, 90_000_000]) {
      expect(growthProgress(income)).toEqual({
        stage: 11,
        isElite: true,
        formingStage: null,
        currentThresholdCents: 25_000_000,
        nextThresholdCents: null,
        stageProgress: 1,
        overallProgress: 1,
        monthlyRevenueCents: income,
      });
    }
  });

  it("counts a negative income as nothing", () => {
    expect(growthProgress(-5_000)).toMatchObject({ stage: 1, monthlyRevenueCents: 0 });
  });
});

describe("levelLine", () => {
  it.each([
    [0, "Level 1 · Grundstein"],
    [3, "Level 3 · Formation"],
    [7, "Level 7 · Elite"],
    [11, "Level 11 · MIREVAST"],
    [12, "Level 11 · MIREVAST"],
  ])("level %i reads %s", (level, line) => expect(levelLine(level)).toBe(line));
});

describe("crystalCut", () => {
  it("is uncut at the very start", () => {
    expect(crystalCut(growthProgress(0))).toEqual({ ladder: 0, grind: 0, polish: 0, cycle: 1, working: 0 });
  });

  it("stops working at the top", () => {
    expect(crystalCut(growthProgress(25_000_000))).toEqual({ ladder: 1, grind: 1, polish: 1, cycle: 0, working: 0 });
  });

  it("works hardest half way through a level", () => {
    const cut = crystalCut(growthProgress(175_000));
    expect(cut.polish).toBeCloseTo(0.5);
    expect(cut.working).toBeCloseTo(cut.cycle);
  });
});
