import { describe, expect, it } from "vitest";
import type { ShopCustomer } from "./commerceTypes";
import { countryMarkers, purchaseFlows, revenueGoal, shopMoneyCents } from "./shopFigures";

const customer = (countryCode: string | null, ordersCount: number, totalSpent: string): ShopCustomer => ({
  id: 1,
  firstName: null,
  lastName: null,
  email: null,
  countryCode,
  ordersCount,
  totalSpent,
});

describe("the shop's figures", () => {
  it("reads the shop's money text as cents, rounding on the third decimal", () => {
    const cases: [string, number][] = [
      ["12.345", 1235],
      ["12.344", 1234],
      ["-3.5", -350],
      ["7,", 700],
      [" 49,9 ", 4990],
      ["abc", 0],
      ["", 0],
      ["-", 0],
      ["1.2.3", 0],
    ];
    for (const [text, cents] of cases) expect(shopMoneyCents(text), text).toBe(cents);
  });

  it("places customers by country and sends the foreign ones' orders to the seller", () => {
    const customers = [customer("AT", 2, "10.00"), customer("AT", 1, "5"), customer("DE", 9, "1"), customer(null, 4, "1"), customer("CH", 3, "1")];
    expect(countryMarkers(customers)).toEqual({
      markers: [
        { countryCode: "AT", customers: 2 },
        { countryCode: "DE", customers: 1 },
        { countryCode: "CH", customers: 1 },
      ],
      unplaced: 1,
    });
    const flows = purchaseFlows(customers, "DE");
    expect(flows.map((flow) => [flow.from, flow.orders, flow.revenueCents, flow.intensity])).toEqual([
      ["AT", 3, 1500, 1],
      ["CH", 3, 100, 1],
    ]);
    expect(purchaseFlows([customer("DE", 2, "1")], "DE")).toEqual([]);
  });

  it("takes the revenue goal of today's period before any other", () => {
    const goal = (goalType: string, periodStart: string, periodEnd: string) => ({ goalType, targetValueCents: 1, periodStart, periodEnd });
    const goals = [goal("monthly_payouts", "2025-01-01", "2025-12-31"), goal("Umsatz", "2024-01-01", "2024-12-31"), goal("monthly_revenue", "2025-01-01", "2025-12-31")];
    expect(revenueGoal(goals, "2025-06-01")).toBe(goals[2]);
    expect(revenueGoal(goals, "2026-06-01")).toBe(goals[1]);
    expect(revenueGoal([goals[0]], "2025-06-01")).toBeNull();
  });
});
