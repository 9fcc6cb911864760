import { formatCents } from "../../texts/money";
import type { MonthData } from "./bankingApi";

const germanOneDecimal = (value: number) => value.toLocaleString("de-DE", { minimumFractionDigits: 1, maximumFractionDigits: 1 });

// The insight card's advice, only for a month whose figures are complete; German in both
// interface languages, as the card's other texts.
export function bankingRecommendation(month: MonthData | null): string | null {
  const summary = month?.summary;
  if (!summary?.complete) return null;
  const net = formatCents(summary.netCashflowCents);
  if (summary.netCashflowCents < 0) {
    return `Negativer Netto-Cashflow von ${net} im gewählten Monat — Ausgaben (${formatCents(summary.expensesCents)}) übersteigen die Einnahmen (${formatCents(summary.incomeCents)}).`;
  }
  return summary.marginPct === null
    ? `Positiver Netto-Cashflow von ${net} im gewählten Monat.`
    : `Positiver Netto-Cashflow von ${net} im gewählten Monat bei ${germanOneDecimal(summary.marginPct)}% Marge.`;
}
