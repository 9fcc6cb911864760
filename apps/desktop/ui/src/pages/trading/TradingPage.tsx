import { useCallback, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { useChatStore } from "../../client/chat/chatStore";
import { useSessionStore } from "../../client/sessionStore";
import { isCloudActive, needsCloudAccount } from "../../client/types";
import { useCloudSession } from "../../client/useCloudSession";
import { Badge } from "../../components/Badge";
import { ModuleSection } from "../../components/ModuleSection";
import { InsightCard } from "../../components/workspace/InsightCard";
import { moduleEntry } from "../../components/workspace/moduleEntry";
import { ModuleWorkspace } from "../../components/workspace/ModuleWorkspace";
import { pageDefinitions } from "../../navigation/pageDefinitions";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { AnalysisSection } from "./AnalysisSection";
import { EconomicCalendar } from "./EconomicCalendar";
import { OrderflowCard } from "./OrderflowCard";
import { PressureOverview } from "./PressureOverview";
import { tradingApi } from "./tradingApi";
import { tradingInsight } from "./tradingInsight";
import type { Timeframe } from "./tradingTypes";
import { useInstrumentAnalysis } from "./useInstrumentAnalysis";
import { useEconomicCalendar, useOrderflow } from "./useTradingFeeds";
import "./trading.css";
import { registerTradingTexts } from "./texts/registerTradingTexts";

registerTradingTexts();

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
  const signInFirst = needsCloudAccount(useSessionStore((s) => s.runtimeMode), cloud);
  const view = useInstrumentAnalysis(cloud, signInFirst, instrument, timeframe);
  const orderflow = useOrderflow(instrument, timeframe);
  const calendar = useEconomicCalendar();
  const readLive = useCallback(
    async () => (await tradingApi.streams()).some((stream) => stream.symbol === instrument && stream.timeframe === timeframe && stream.status === "live"),
    [instrument, timeframe],
  );
  const streams = useDomainQuery("trading", readLive);
  const live = streams.error === null && streams.data === true;

  // The assistant answers in a trading conversation: another open one is put aside.
  const talk = () => {
    const chat = useChatStore.getState();
    const active = chat.conversations.find((conversation) => conversation.id === chat.activeConversationId);
    if (active?.module !== "trading") chat.setActiveConversation(null);
    void navigate("/chat");
  };

  const insight = tradingInsight(view.analysis, t);
  return (
    <ModuleWorkspace
      page={pageDefinitions.trading}
      entry={moduleEntry(t, "002", () => void navigate("/"))}
      title={t("title")}
      subtitle={t("subtitle")}
      badge={cloud ? <Badge tone="accent">{t("cloudBadge")}</Badge> : undefined}
      insight={<InsightCard accent="trading" metrics={insight.metrics} recommendation={insight.recommendation} />}
      talkLabel={t("talk")}
      onTalk={talk}
    >
      <PressureOverview analysis={view.analysis} instrument={instrument} timeframe={timeframe} />
      <AnalysisSection instrument={instrument} timeframe={timeframe} onInstrument={setInstrument} onTimeframe={setTimeframe} live={live} view={view} />
      <ModuleSection title={t("orderflow.title")} hint={t("orderflow.hint")}>
        <OrderflowCard symbol={instrument} timeframe={timeframe} snapshot={orderflow.snapshot} bias={orderflow.bias} loading={orderflow.loading} />
      </ModuleSection>
      <ModuleSection title={t("calendar.title")} hint={t("calendar.hint")} span="full">
        <EconomicCalendar events={calendar.events} failed={calendar.failed} providerId={calendar.providerId} now={calendar.now} />
      </ModuleSection>
    </ModuleWorkspace>
  );
}
