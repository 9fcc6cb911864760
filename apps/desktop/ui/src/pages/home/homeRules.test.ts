import { describe, expect, it } from "vitest";
import { keepsUp } from "../../components/crystal/frameBudget";
import { crystalPoints, geometryStep, rawStonePoints, sceneFigures } from "../../components/crystal/crystalGeometry";
import { brainFigures } from "./HomeCards";
import { briefingText, goalProgressFor, headlineFont, pulseAt, splitAmountUnit, weeklyBuckets, type HomeGoal } from "./homeRules";

const goal = (goalType: string, extra: Partial<HomeGoal> = {}): HomeGoal => ({
  goalType,
  periodStart: "2025-03-01",
  periodEnd: "2025-03-31",
  targetValueCents: 100000,
  currency: "EUR",
  ...extra,
});

describe("the home page's rules", () => {
  it("sums items into 14 weeks from Monday, in euros, skipping unreadable dates", () => {
    const now = new Date(2025, 2, 19); // a Wednesday
    const items = [
      { on: "2025-03-17", cents: 1000 },
      { on: "2025-03-19", cents: 500 },
      { on: "2025-03-16", cents: 200 },
      { on: "kein Datum", cents: 9999 },
      { on: "2024-01-01", cents: 7777 },
    ];
    const weeks = weeklyBuckets(items, (i) => i.on, (i) => i.cents, "de-DE", now);
    expect(weeks).toHaveLength(14);
    expect(weeks[13]).toEqual({ label: "17.03.", value: 15 });
    expect(weeks[12]).toEqual({ label: "10.03.", value: 2 });
    expect(weeks.reduce((s, w) => s + w.value, 0)).toBe(17);
  });

  it("finds a pane's goal by type or pattern within its period, never at target 0", () => {
    expect(goalProgressFor([], "monthly_revenue", 100, "2025-03-10")).toBeNull();
    expect(goalProgressFor([goal("Mehr UMSATZ")], "monthly_revenue", 50000, "2025-03-10")).toEqual({
      targetCents: 100000,
      currency: "EUR",
      progress: 0.5,
    });
    expect(goalProgressFor([goal("monthly_revenue")], "monthly_revenue", 50000, "2025-04-01")).toBeNull();
    expect(goalProgressFor([goal("monthly_payouts", { targetValueCents: 0 })], "monthly_payouts", 1, "2025-03-10")).toBeNull();
    expect(goalProgressFor([goal("monthly_payouts")], "monthly_payouts", null, "2025-03-10")?.progress).toBeNull();
    expect(goalProgressFor([goal("monthly_payouts")], "monthly_payouts", 300000, "2025-03-10")?.progress).toBe(1);
  });

  it("splits a headline's unit and shrinks a long one", () => {
    expect(splitAmountUnit("1.234,56\u00a0€")).toEqual({ value: "1.234,56", unit: "€" });
    expect(splitAmountUnit("€1,234.56")).toEqual({ value: "€1,234.56", unit: "" });
    expect(headlineFont("123456789012")).toBe("clamp(1.125rem, 14.76cqw, 2.25rem)");
    expect(headlineFont("12")).toBe("clamp(1.5rem, 19.68cqw, 3rem)");
  });

  it("keeps the four most urgent briefing items in one sentence", () => {
    expect(briefingText([])).toBe("Hey Boss, womit beginnen wir heute?");
    const items = [
      { priority: 5, text: "fünf" },
      { priority: 3, text: "drei" },
      { priority: 1, text: "eins" },
      { priority: 3, text: "drei später" },
      { priority: 6, text: "sechs" },
    ];
    expect(briefingText(items)).toBe("Hey Boss, womit beginnen wir heute? Kurzes Update: Eins, drei, drei später und fünf.");
  });

  it("pulses up over the first quarter and down to nothing", () => {
    expect(pulseAt(0)).toBe(0);
    expect(pulseAt(800)).toBe(1);
    expect(pulseAt(2000)).toBeCloseTo(0.5);
    expect(pulseAt(3200)).toBe(0);
  });
});

describe("the multi-brain card's figures", () => {
  it("counts a new profile's empty modules and the organisation as nothing", () => {
    const modules = ["organization", "payouts", "banking", "invoices", "networking", "goals", "trading"];
    const empty = { nodes: modules.map((id) => ({ id, label: id, count: 0 })), edges: modules.slice(1).map((to) => ({ from: "organization", to, count: 0 })) };
    expect(brainFigures(empty)).toEqual({ nodes: 0, edges: 0 });
    empty.nodes[1].count = 3;
    empty.nodes[3].count = 2;
    empty.edges[0].count = 1;
    expect(brainFigures(empty)).toEqual({ nodes: 2, edges: 1 });
  });
});

describe("the crystal's geometry", () => {
  it("is the same for the same progress and rebuilt only in steps of 0.02", () => {
    expect(crystalPoints(0.3)).toEqual(crystalPoints(0.3));
    expect(crystalPoints(0)).toHaveLength(16 * 3 + 32 * 3 + 16 * 2 + 8);
    expect(geometryStep(0.301)).toBe(geometryStep(0.309));
    expect(geometryStep(0.31)).not.toBe(geometryStep(0.33));
    expect(rawStonePoints()).toHaveLength(1 + 4 + 10 + 10 + 9 + 8 + 9);
  });

  it("shows the stone at progress 0 and none at 1", () => {
    const start = sceneFigures(0);
    expect(start.stoneVisible).toBe(true);
    expect(start.crystalScale).toBeCloseTo(0.34);
    expect(start.inner).toBe(0);
    const end = sceneFigures(1);
    expect(end.stoneVisible).toBe(false);
    expect(end.crystalScale).toBe(1);
    expect(sceneFigures(0.2).inner).toBe(1);
  });
});

describe("the crystal's frame budget", () => {
  it("stops animating once the median frame takes longer than 50 ms", () => {
    expect(keepsUp(Array(10).fill(200))).toBe(true);
    expect(keepsUp(Array(30).fill(16.7))).toBe(true);
    expect(keepsUp([...Array(14).fill(16.7), ...Array(16).fill(120)])).toBe(false);
  });
});
