import type { DraftLine } from "./invoiceTypes";

export interface DraftTotals {
  subtotalCents: number;
  taxCents: number;
  totalCents: number;
}

export const lineTotal = (line: DraftLine) => line.quantity * line.unitPriceCents;

// Tax per rate group, each group rounded by itself, as the invoice itself is computed: two lines
// of 0,03 € at 19 % are 1 cent of tax, not 1 + 1.
export function draftTotals(lines: readonly DraftLine[], defaultRateBp: number, smallBusiness: boolean): DraftTotals {
  const groups = new Map<number, number>();
  let subtotalCents = 0;
  for (const line of lines) {
    const sum = lineTotal(line);
    subtotalCents += sum;
    const rate = line.taxRateBp ?? defaultRateBp;
    groups.set(rate, (groups.get(rate) ?? 0) + sum);
  }
  let taxCents = 0;
  if (!smallBusiness) {
    for (const [rate, sum] of groups) taxCents += Math.round((sum * rate) / 10_000);
  }
  return { subtotalCents, taxCents, totalCents: subtotalCents + taxCents };
}
