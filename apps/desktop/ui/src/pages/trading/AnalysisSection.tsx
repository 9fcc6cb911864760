import { useTranslation } from "react-i18next";
import { Badge } from "../../components/Badge";
import { Button } from "../../components/Button";
import { ErrorAlert } from "../../components/ErrorAlert";
import { Input } from "../../components/Input";
import { ModuleSection } from "../../components/ModuleSection";
import { Select } from "../../components/Select";
import { AnalysisResult } from "./AnalysisResult";
import { timeframes, type Timeframe } from "./tradingTypes";
import type { AnalysisView } from "./useInstrumentAnalysis";

interface Props {
  instrument: string;
  timeframe: Timeframe;
  onInstrument: (instrument: string) => void;
  onTimeframe: (timeframe: Timeframe) => void;
  // A TradingView stream of this instrument and timeframe delivers now.
  live: boolean;
  view: AnalysisView;
}

// The instrument and timeframe, importing candles and asking for the analysis, and its result.
export function AnalysisSection({ instrument, timeframe, onInstrument, onTimeframe, live, view }: Props) {
  const { t } = useTranslation("trading");
  const { analysis, busy, importNote, analysisError } = view;
  const blank = instrument.trim() === "";
  return (
    <ModuleSection title={t("analysis.title")} hint={t("analysis.hint")} action={live ? <Badge tone="success">{t("analysis.live")}</Badge> : undefined}>
      <div className="mv-trading-controls">
        <label className="mv-trading-field">
          <span>{t("analysis.instrument")}</span>
          <Input value={instrument} placeholder="EURUSD" onChange={(event) => onInstrument(event.currentTarget.value.toUpperCase())} />
        </label>
        <label className="mv-trading-field">
          <span>{t("analysis.timeframe")}</span>
          <Select value={timeframe} onChange={(event) => onTimeframe(event.currentTarget.value as Timeframe)}>
            {timeframes.map((option) => (
              <option key={option} value={option}>
                {option}
              </option>
            ))}
          </Select>
        </label>
      </div>
      <div className="mv-trading-actions">
        <Button disabled={busy !== null || blank} onClick={() => void view.importCsv()}>
          {busy === "importing" ? t("analysis.importing") : t("analysis.import")}
        </Button>
        <Button variant="primary" disabled={busy !== null || blank} onClick={() => void view.analyse()}>
          {busy === "analysing" ? t("analysis.running") : t("analysis.run")}
        </Button>
      </div>
      {importNote?.failed && <ErrorAlert error={importNote} />}
      {importNote && !importNote.failed && (
        <p className="mv-trading-muted" role="status">
          {importNote.text}
        </p>
      )}
      {analysisError && (
        <p className="mv-alert mv-alert--error" role="alert">
          {analysisError}
        </p>
      )}
      {analysis ? (
        <AnalysisResult analysis={analysis} />
      ) : (
        !analysisError && (
          <div className="mv-trading-empty">
            <strong>{t("analysis.emptyTitle")}</strong>
            <p className="mv-trading-muted">{t("analysis.emptyBody")}</p>
          </div>
        )
      )}
    </ModuleSection>
  );
}
