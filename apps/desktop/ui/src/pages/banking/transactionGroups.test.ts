import { describe, expect, it } from "vitest";
import type { Transaction } from "./bankingTypes";
import { categoryHue, groupTransactions, signedCents } from "./transactionGroups";

const row = (id: number, occurredOn: string, amountCents: number, direction: string, categoryId: number | null): Transaction => ({
  id,
  occurredOn,
  description: `b${id}`,
  amountCents,
  currency: "EUR",
  direction,
  categoryId,
  categoryConfidencePct: null,
});

describe("grouping the bookings", () => {
  it("counts income up and anything else down, whatever the stored sign", () => {
    expect([
      signedCents(row(1, "2024-03-01", -1234, "expense", null)),
      signedCents(row(2, "2024-03-01", -1234, "income", null)),
      signedCents(row(3, "2024-03-01", 1234, "Income", null)),
    ]).toEqual([-1234, 1234, -1234]);
  });

  it("orders months newest first, categories by absolute total then name, bookings newest first", () => {
    const months = groupTransactions(
      [
        row(1, "2024-02-10", 100, "expense", 1),
        row(2, "2024-03-01", 500, "expense", 2),
        row(3, "2024-03-05", 500, "income", 1),
        row(4, "2024-03-09", 200, "expense", 1),
        row(5, "kein Datum", 999, "income", 1),
        row(6, "2024-03-02", 500, "expense", 9),
      ],
      [
        { id: 1, name: "Büro" },
        { id: 2, name: "Ärzte" },
      ],
    );
    expect(months.map((month) => month.key)).toEqual(["2024-03", "2024-02"]);
    const march = months[0];
    expect([march.count, march.incomeCents, march.expensesCents, march.netCents]).toEqual([4, 500, 1200, -700]);
    // Ärzte before the unnamed 9 and Büro: equal totals go by German collation, "" first.
    expect(march.categories.map((group) => [group.name, group.totalCents])).toEqual([
      [null, -500],
      ["Ärzte", -500],
      ["Büro", 300],
    ]);
    expect(march.categories[2].transactions.map((t) => t.id)).toEqual([4, 3]);
  });

  it("gives a name the same hue between violet and pink", () => {
    expect(categoryHue("Software")).toBe(categoryHue("Software"));
    for (const name of ["", "Software", "Unkategorisiert", "Büro"]) {
      expect(categoryHue(name)).toBeGreaterThanOrEqual(258);
      expect(categoryHue(name)).toBeLessThanOrEqual(318);
    }
  });
});
