import type { InstrumentAnalysis } from "./tradingTypes";

// The pressure dial's numbers, apart from the drawing so that they can be checked.

export const mostTicks = 96;

export function dialRadius(width: number, height: number): { radius: number; ring: number } {
  const radius = 0.34 * Math.min(width, height);
  return { radius, ring: Math.max(6, 0.09 * radius) };
}

// The long side's share of the two pressures; 0 when both are 0.
export function longShare(long: number, short: number): number {
  const sum = long + short;
  return sum > 0 ? long / sum : 0;
}

export function glowRadius(radius: number, confidence: number | null): number {
  return radius * (0.16 + 0.34 * ((confidence ?? 0) / 100));
}

export interface DialTexts {
  title: string;
  shares?: string;
  confidence?: string;
}

// The centre's words are fixed German texts in both interface languages.
export function dialTexts(analysis: InstrumentAnalysis | null): DialTexts {
  if (!analysis) return { title: "Noch nichts gemessen — Kursdaten importieren und analysieren." };
  const title = { bullish: "Kaufdruck", bearish: "Verkaufsdruck", neutral: "Ausgeglichen" }[analysis.momentum] ?? "Marktdruck";
  const { longPressurePct: long, shortPressurePct: short } = analysis;
  const shares = `${Math.round(longShare(long, short) * 100)} / ${Math.round(longShare(short, long) * 100)}`;
  const confidence = analysis.confidencePct === null ? "ohne Konfidenzangabe" : `${Math.round(analysis.confidencePct)}% Konfidenz`;
  return { title, shares, confidence };
}
