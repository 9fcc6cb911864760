import { describe, expect, it } from "vitest";
import { checkGoalForm, currentMonth, goalStanding, periodText } from "./goalRules";

describe("the goal form's checks", () => {
  it("refuses a missing, unreadable or non-positive amount before the period, and an end before the start", () => {
    for (const cents of [null, Number.NaN, 0, -500]) {
      expect(checkGoalForm(cents, "2025-03-31", "2025-03-01")).toEqual({ refusal: "amount" });
    }
    expect(checkGoalForm(1000, "2025-03-31", "2025-03-01")).toEqual({ refusal: "period" });
    expect(checkGoalForm(1000, "2025-03-01", "2025-03-01")).toEqual({ cents: 1000 });
  });
});

describe("a goal's standing and period", () => {
  it.each([
    ["2025-03-01", "active"],
    ["2025-03-31", "active"],
    ["2025-04-01", "expired"],
    // A goal of a year still to come has not run out.
    ["2025-02-28", "planned"],
  ])("on %s a March goal is %s", (today, standing) =>
    expect(goalStanding("2025-03-01", "2025-03-31", today)).toBe(standing),
  );

  it("starts a new goal on the current month", () => {
    expect(currentMonth(new Date(2024, 1, 14))).toEqual({ start: "2024-02-01", end: "2024-02-29" });
    expect(currentMonth(new Date(2025, 11, 31, 23, 59))).toEqual({ start: "2025-12-01", end: "2025-12-31" });
  });

  it("writes the period as the locale does, or as it is when a date is unreadable", () => {
    expect(periodText("2025-03-01", "2025-03-31", "de-DE")).toBe("01.03.2025 – 31.03.2025");
    expect(periodText("2025-03-01", "31.03.2025", "de-DE")).toBe("2025-03-01 – 31.03.2025");
  });
});
