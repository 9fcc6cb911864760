import type { TFunction } from "i18next";
import type { MetricReadoutProps } from "../../components/workspace/MetricReadout";
import type { InstrumentAnalysis } from "./tradingTypes";

const whole = (value: number | null) => (value === null ? "—" : `${Math.round(value)}%`);

// The insight card's figures and its reading of the momentum, with whole numbers.
export function tradingInsight(analysis: InstrumentAnalysis | null, t: TFunction<"trading">): { metrics: MetricReadoutProps[]; recommendation: string | null } {
  const metrics = [
    { label: t("insight.long"), value: analysis ? whole(analysis.longPressurePct) : "—" },
    { label: t("insight.short"), value: analysis ? whole(analysis.shortPressurePct) : "—" },
    { label: t("insight.confidence"), value: analysis ? whole(analysis.confidencePct) : "—" },
  ];
  if (!analysis) return { metrics, recommendation: null };
  const values = {
    longPct: Math.round(analysis.longPressurePct),
    shortPct: Math.round(analysis.shortPressurePct),
    confidence: Math.round(analysis.confidencePct ?? 0),
  };
  const real = analysis.mode === "real" ? "Real" : "";
  return { metrics, recommendation: t(`insight.${analysis.momentum}${real}`, values) };
}
