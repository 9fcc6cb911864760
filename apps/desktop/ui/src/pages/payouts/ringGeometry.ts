// The sizes of the period rings, apart from their drawing so that they can be checked.

// The ring of a total: its area follows the total, and it never shrinks inside the centre label.
export function ringRadius(total: number, largest: number, base: number, least: number): number {
  if (largest <= 0 || total <= 0) return least;
  return Math.max(least, base * Math.sqrt(total / largest));
}

// The least ring radius: the centre label's half diagonal and 10 px, within 0.2…0.6 of the base.
export function leastRadius(labelWidth: number, labelHeight: number, base: number): number {
  const halfDiagonal = Math.hypot(labelWidth, labelHeight) / 2;
  return Math.min(0.6 * base, Math.max(0.2 * base, halfDiagonal + 10));
}

// The opacity of the band between two rings at its outer edge.
export function bandOpacity(inner: number, outer: number): number {
  if (outer <= 0) return 0.03;
  return 0.2 * ((inner * inner) / (outer * outer)) ** 1.5 + 0.03;
}

// The centre's line under the total; the rings' texts are German in both interface languages.
export function changeLine(current: number, previous: number, percentage: number | null): string {
  if (current === 0 && previous === 0) return "noch keine Auszahlung erfasst";
  if (percentage === null) return "kein Vormonat zum Vergleich";
  const sign = percentage >= 0 ? "+" : "−";
  const amount = Math.abs(percentage).toLocaleString("de-DE", { minimumFractionDigits: 1, maximumFractionDigits: 1 });
  return `${sign}${amount}% vs. Vormonat`;
}
