import { useTranslation } from "react-i18next";
import { ModuleSection } from "../../components/ModuleSection";
import { HeroInstrument } from "../../components/workspace/HeroInstrument";
import { PressureDial } from "./PressureDial";
import type { InstrumentAnalysis } from "./tradingTypes";

interface Props {
  analysis: InstrumentAnalysis | null;
  instrument: string;
  timeframe: string;
}

// The estimated pressure of buyers and sellers on the dial, with its readouts.
export function PressureOverview({ analysis, instrument, timeframe }: Props) {
  const { t } = useTranslation("trading");
  const pct = (value: number) => `${Math.round(value)}%`;
  const readouts = [
    {
      label: t("pressure.long"),
      value: analysis ? pct(analysis.longPressurePct) : "—",
      hint: analysis ? t("pressure.estimatedHint") : t("pressure.noAnalysis"),
    },
    {
      label: t("pressure.short"),
      value: analysis ? pct(analysis.shortPressurePct) : "—",
      hint: analysis ? t("pressure.estimatedHint") : t("pressure.noAnalysis"),
    },
    {
      label: t("pressure.candles"),
      value: analysis ? analysis.candleCount : "—",
      hint: analysis?.dataSourceLabel || t("pressure.importHint"),
    },
  ];
  return (
    <ModuleSection title={t("pressure.title")} hint={t("pressure.hint")} span="full">
      <HeroInstrument accent="trading" eyebrow="Marktdruck" meta={`${instrument} · ${timeframe}`} object={<PressureDial analysis={analysis} />} readouts={readouts} />
    </ModuleSection>
  );
}
