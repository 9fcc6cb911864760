import { describe, expect, it } from "vitest";
import { amountText, checkGoalForm, currentMonth, goalStanding, periodText } from "./goalRules";

describe("the goal form's checks", () => {
  it.each([
    ["1.234,5", { cents: 123450 }],
    ["12,345", { cents: 1235 }],
    ["0,01 €", { cents: 1 }],
    ["0", { refusal: "amount" }],
    ["-5", { refusal: "amount" }],
    ["", { refusal: "amount" }],
    ["zehn", { refusal: "amount" }],
  ])("the German amount %j gives %j", (amount, expected) =>
    expect(checkGoalForm(amount, "2025-03-01", "2025-03-31", "de")).toEqual(expected),
  );

  it("refuses the amount before the period, and an end before the start", () => {
    expect(checkGoalForm("0", "2025-03-31", "2025-03-01", "de")).toEqual({ refusal: "amount" });
    expect(checkGoalForm("10", "2025-03-31", "2025-03-01", "de")).toEqual({ refusal: "period" });
    expect(checkGoalForm("10", "2025-03-01", "2025-03-01", "de")).toEqual({ cents: 1000 });
  });

  it("shows a stored amount for editing in the language's form", () => {
    expect(amountText(123450, "de")).toBe("1234,50");
    expect(amountText(123450, "en")).toBe("1234.50");
    expect(checkGoalForm(amountText(123450, "en"), "2025-03-01", "2025-03-31", "en")).toEqual({ cents: 123450 });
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
