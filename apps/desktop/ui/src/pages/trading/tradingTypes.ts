// What the trading commands answer, as the page reads it.

export const timeframes = ["5m", "15m", "30m", "1h"] as const;
export type Timeframe = (typeof timeframes)[number];

export type Momentum = "bullish" | "bearish" | "neutral";
export type OrderflowStatus = "not_configured" | "unsupported_instrument" | "provider_unavailable" | "estimated_by_choice" | "real";

export interface OrderflowNumbers {
  buyVolume: number;
  sellVolume: number;
  delta: number;
  asOf: string;
}

export interface InstrumentAnalysis {
  instrument: string;
  timeframe: string;
  momentum: Momentum;
  longPressurePct: number;
  shortPressurePct: number;
  confidencePct: number | null;
  candleCount: number;
  mode: string;
  orderflowStatus: OrderflowStatus;
  orderflowDetail: string | null;
  orderflow: OrderflowNumbers | null;
  dataSourceLabel: string;
}

export interface FootprintBar {
  footprintSource: "tradingview_native" | "estimated_intrabar";
  buyVolume: number | null;
  sellVolume: number | null;
  delta: number | null;
  deltaPercent: number | null;
  buyPercent: number | null;
  sellPercent: number | null;
  poc: number | null;
  val: number | null;
  vah: number | null;
}

export interface FootprintSnapshot {
  bar: FootprintBar | null;
  effectiveDataQuality: "available" | "partial" | "unavailable" | "stale";
  imbalanceBuyCount: number;
  imbalanceSellCount: number;
}

// This record carries its numbers in snake_case.
export interface TimeframeBias {
  bias: "long" | "short" | "neutral" | "divergent";
  strength_pct?: number;
  short_term_long_pct?: number;
  structural_long_pct?: number;
}

export interface EconomicEvent {
  id: string;
  occurredAt: string;
  country: string;
  impact: "high" | "medium" | "low";
  headline: string;
}

export interface AlertStream {
  symbol: string;
  timeframe: string;
  status: string;
}
