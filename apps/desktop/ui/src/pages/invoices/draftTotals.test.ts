import { describe, expect, it } from "vitest";
import { draftTotals } from "./draftTotals";
import type { DraftLine } from "./invoiceTypes";

const line = (quantity: number, unitPriceCents: number, taxRateBp: number | null): DraftLine => ({
  description: "x",
  quantity,
  unitPriceCents,
  taxRateBp,
});

describe("draftTotals", () => {
  it.each([
    ["two rates", [line(2, 1000, 1900), line(1, 500, 700)], 1900, false, { subtotalCents: 2500, taxCents: 415, totalCents: 2915 }],
    ["one group rounded once", [line(1, 3, 1900), line(1, 3, 1900)], 1900, false, { subtotalCents: 6, taxCents: 1, totalCents: 7 }],
    ["the default rate for a line without one", [line(1, 1000, null), line(1, 1000, 700)], 700, false, { subtotalCents: 2000, taxCents: 140, totalCents: 2140 }],
    ["a small business", [line(2, 1000, 1900)], 1900, true, { subtotalCents: 2000, taxCents: 0, totalCents: 2000 }],
    ["no lines", [], 1900, false, { subtotalCents: 0, taxCents: 0, totalCents: 0 }],
  ])("%s", (_name, lines, rate, small, expected) => {
    expect(draftTotals(lines, rate, small)).toEqual(expected);
  });
});
