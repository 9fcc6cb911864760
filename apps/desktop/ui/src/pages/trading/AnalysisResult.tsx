import { useTranslation } from "react-i18next";
import { Badge } from "../../components/Badge";
import { formatGermanTime } from "../../texts/formatTime";
import type { InstrumentAnalysis } from "./tradingTypes";

const momentumTones = { bullish: "success", bearish: "error", neutral: "neutral" } as const;

const signed = (value: number) => (value > 0 ? `+${value}` : String(value));

// One analysis as the analysis card shows it; never a buy or sell instruction.
export function AnalysisResult({ analysis }: { analysis: InstrumentAnalysis }) {
  const { t } = useTranslation("trading");
  const real = analysis.mode === "real";
  const status = !real && analysis.orderflowStatus !== "estimated_by_choice" && analysis.orderflowStatus !== "real" ? analysis.orderflowStatus : null;
  const flow = analysis.orderflow;
  return (
    <div className="mv-trading-result" data-testid="trading-result">
      <div className="mv-trading-result__head">
        <strong>{`${analysis.instrument} · ${analysis.timeframe}`}</strong>
        <Badge tone={momentumTones[analysis.momentum] ?? "neutral"}>{t(`analysis.momentum.${analysis.momentum}`)}</Badge>
      </div>
      <p>{t("analysis.confidence", { confidence: analysis.confidencePct === null ? "—" : Math.round(analysis.confidencePct), count: analysis.candleCount })}</p>
      <Badge tone={real ? "success" : "warning"}>{real ? t("analysis.real") : t("analysis.estimated")}</Badge>
      {status && (
        <p className="mv-trading-muted">
          {t(`analysis.status.${status}`)}
          {analysis.orderflowDetail ? ` (${analysis.orderflowDetail})` : ""}
        </p>
      )}
      {flow && (
        <>
          <dl className="mv-trading-figures">
            {[
              [t("analysis.buyers"), String(flow.buyVolume)],
              [t("analysis.sellers"), String(flow.sellVolume)],
              [t("analysis.delta"), signed(flow.delta)],
            ].map(([label, value]) => (
              <div key={label} className="mv-trading-figures__item">
                <dt>{label}</dt>
                <dd>{value}</dd>
              </div>
            ))}
          </dl>
          <p className="mv-trading-muted">{t("analysis.asOf", { time: formatGermanTime(flow.asOf) })}</p>
        </>
      )}
      <p className="mv-trading-result__source">{t("analysis.source", { source: analysis.dataSourceLabel })}</p>
      <p className="mv-trading-result__disclaimer">{t("analysis.disclaimer")}</p>
    </div>
  );
}
