import { useCallback, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { useChatStore } from "../../client/chat/chatStore";
import { errorMessage } from "../../client/errors";
import { isCloudActive } from "../../client/types";
import { useCloudSession } from "../../client/useCloudSession";
import { Badge } from "../../components/Badge";
import { Button } from "../../components/Button";
import { openFileDialog } from "../../components/fileDialogs";
import { Input } from "../../components/Input";
import { ModuleSection } from "../../components/ModuleSection";
import { Select } from "../../components/Select";
import { HeroInstrument } from "../../components/workspace/HeroInstrument";
import { InsightCard } from "../../components/workspace/InsightCard";
import { ModuleWorkspace } from "../../components/workspace/ModuleWorkspace";
import { pageDefinitions } from "../../navigation/pageDefinitions";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainReload } from "../../refresh/useDomainReload";
import { useRequestGuard } from "../../refresh/useRequestGuard";
import { AnalysisResult } from "./AnalysisResult";
import { EconomicCalendar } from "./EconomicCalendar";
import { OrderflowCard } from "./OrderflowCard";
import { PressureDial } from "./PressureDial";
import { tradingApi } from "./tradingApi";
import { tradingInsight } from "./tradingInsight";
import { timeframes, type InstrumentAnalysis, type Timeframe } from "./tradingTypes";
import { useEconomicCalendar, useOrderflow } from "./useTradingFeeds";
import "./trading.css";
import { registerTradingTexts } from "./texts/registerTradingTexts";

registerTradingTexts();

type Busy = "importing" | "analysing" | null;

// One instrument on one timeframe: candles imported from a CSV file, the market pressure they
// show (estimated, or real classified volume where a provider is set up), the footprint from the
// TradingView relay and the economic calendar of the next 36 hours. Never a buy or sell advice.
export function TradingPage() {
  const { t } = useTranslation("trading");
  const navigate = useNavigate();
  const session = useCloudSession();
  const cloud = isCloudActive(session);
  const [instrument, setInstrument] = useState("EURUSD");
  const [timeframe, setTimeframe] = useState<Timeframe>("15m");
  const [analysis, setAnalysis] = useState<InstrumentAnalysis | null>(null);
  const [busy, setBusy] = useState<Busy>(null);
  const [importNote, setImportNote] = useState<{ text: string; failed: boolean } | null>(null);
  const [analysisError, setAnalysisError] = useState<string | null>(null);
  const [live, setLive] = useState(false);
  const guard = useRequestGuard();
  const orderflow = useOrderflow(instrument, timeframe);
  const calendar = useEconomicCalendar();

  const loadStreams = useCallback(async () => {
    const current = guard();
    try {
      const streams = await tradingApi.streams();
      if (current()) setLive(streams.some((stream) => stream.symbol === instrument && stream.timeframe === timeframe && stream.status === "live"));
    } catch {
      if (current()) setLive(false);
    }
    return true;
  }, [guard, instrument, timeframe]);
  useDomainReload("trading", loadStreams);

  const importCsv = async () => {
    const chosen = await openFileDialog({ multiple: false, filters: [{ name: t("analysis.fileFilter"), extensions: ["csv"] }] });
    const path = Array.isArray(chosen) ? chosen[0] : chosen;
    if (!path) return;
    setBusy("importing");
    setImportNote(null);
    try {
      const { candlesImported } = await tradingApi.importCsv(cloud, instrument, timeframe, path);
      setImportNote({ text: t("analysis.imported", { count: candlesImported }), failed: false });
      bumpDomains(["trading"]);
    } catch (failure) {
      setImportNote({ text: errorMessage(failure), failed: true });
    } finally {
      setBusy(null);
    }
  };

  const analyse = async () => {
    setBusy("analysing");
    setAnalysis(null);
    setAnalysisError(null);
    try {
      setAnalysis(await tradingApi.analyze(cloud, instrument, timeframe));
      bumpDomains(["trading"]);
    } catch (failure) {
      setAnalysisError(errorMessage(failure));
    } finally {
      setBusy(null);
    }
  };

  const talk = () => {
    const chat = useChatStore.getState();
    const active = chat.conversations.find((conversation) => conversation.id === chat.activeConversationId);
    if (active?.module !== "trading") chat.setActiveConversation(null);
    void navigate("/chat");
  };

  const insight = tradingInsight(analysis, t);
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
    <ModuleWorkspace
      page={pageDefinitions.trading}
      title={t("title")}
      subtitle={t("subtitle")}
      badge={cloud ? <Badge tone="accent">{t("cloudBadge")}</Badge> : undefined}
      insight={<InsightCard accent="trading" metrics={insight.metrics} recommendation={insight.recommendation} />}
      talkLabel={t("talk")}
      onTalk={talk}
    >
      <ModuleSection title={t("pressure.title")} hint={t("pressure.hint")} span="full">
        <HeroInstrument accent="trading" eyebrow="Marktdruck" meta={`${instrument} · ${timeframe}`} object={<PressureDial analysis={analysis} />} readouts={readouts} />
      </ModuleSection>
      <ModuleSection title={t("analysis.title")} hint={t("analysis.hint")} action={live ? <Badge tone="success">{t("analysis.live")}</Badge> : undefined}>
        <div className="mv-trading-controls">
          <label className="mv-trading-field">
            <span>{t("analysis.instrument")}</span>
            <Input value={instrument} placeholder="EURUSD" onChange={(event) => setInstrument(event.currentTarget.value.toUpperCase())} />
          </label>
          <label className="mv-trading-field">
            <span>{t("analysis.timeframe")}</span>
            <Select value={timeframe} onChange={(event) => setTimeframe(event.currentTarget.value as Timeframe)}>
              {timeframes.map((option) => (
                <option key={option} value={option}>
                  {option}
                </option>
              ))}
            </Select>
          </label>
        </div>
        <div className="mv-trading-actions">
          <Button disabled={busy !== null || instrument.trim() === ""} onClick={() => void importCsv()}>
            {busy === "importing" ? t("analysis.importing") : t("analysis.import")}
          </Button>
          <Button variant="primary" disabled={busy !== null || instrument.trim() === ""} onClick={() => void analyse()}>
            {busy === "analysing" ? t("analysis.running") : t("analysis.run")}
          </Button>
        </div>
        {importNote && (
          <p className={importNote.failed ? "mv-alert mv-alert--error" : "mv-trading-muted"} role={importNote.failed ? "alert" : "status"}>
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
      <ModuleSection title={t("orderflow.title")} hint={t("orderflow.hint")}>
        <OrderflowCard symbol={instrument} timeframe={timeframe} snapshot={orderflow.snapshot} bias={orderflow.bias} loading={orderflow.loading} />
      </ModuleSection>
      <ModuleSection title={t("calendar.title")} hint={t("calendar.hint")} span="full">
        <EconomicCalendar events={calendar.events} failed={calendar.failed} providerId={calendar.providerId} now={calendar.now} />
      </ModuleSection>
    </ModuleWorkspace>
  );
}
