import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Badge, type BadgeTone } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { Input } from "../../../components/Input";
import { Select } from "../../../components/Select";
import { localTime } from "./localTime";
import { timeframes, type AlertStream, type TestEventResult, type Timeframe } from "./tradingApi";

const streamBadges: Record<AlertStream["status"], { tone: BadgeTone; key: string }> = {
  live: { tone: "success", key: "bridge.streams.live" },
  stale: { tone: "warning", key: "bridge.streams.stale" },
  waiting_for_data: { tone: "neutral", key: "bridge.streams.waiting" },
};

export const streamKey = (stream: { symbol: string; timeframe: string }) => `${stream.symbol}|${stream.timeframe}`;

interface Props {
  streams: AlertStream[];
  results: Record<string, TestEventResult>;
  testing: string | null;
  busy: boolean;
  onAdd: (symbol: string, timeframe: Timeframe) => void;
  onTest: (stream: AlertStream) => void;
}

// The alert streams set up in TradingView, each with its test of the latest alert.
export function StreamList({ streams, results, testing, busy, onAdd, onTest }: Props) {
  const { t } = useTranslation("settingsIntegrations");
  const [symbol, setSymbol] = useState("");
  const [timeframe, setTimeframe] = useState<Timeframe>("5m");
  const add = () => {
    const typed = symbol.trim().toUpperCase();
    if (typed === "") return;
    onAdd(typed, timeframe);
    setSymbol("");
  };
  const resultLine = (result: TestEventResult) => {
    if (!result.received) return t("bridge.streams.nothing");
    const latency =
      result.latencyMs === null ? t("bridge.streams.unknown") : `${Math.round(result.latencyMs / 1000)}s`;
    const line = t("bridge.streams.received", {
      bar: result.barTimestamp ? localTime(result.barTimestamp) : "—",
      latency,
      source: result.dataSource,
    });
    return result.longPressurePct === null
      ? line
      : line + t("bridge.streams.longPressure", { pct: Math.round(result.longPressurePct) });
  };

  return (
    <div className="mv-settings-panel">
      <div className="mv-settings-inline">
        <label className="mv-settings-field mv-trading-symbol">
          <span>{t("bridge.streams.symbol")}</span>
          <Input placeholder="EURUSD" value={symbol} onChange={(event) => setSymbol(event.target.value)} />
        </label>
        <label className="mv-settings-field">
          <span>{t("bridge.streams.timeframe")}</span>
          <Select value={timeframe} onChange={(event) => setTimeframe(event.target.value as Timeframe)}>
            {timeframes.map((value) => (
              <option key={value} value={value}>
                {value}
              </option>
            ))}
          </Select>
        </label>
      </div>
      <Button disabled={busy} onClick={add}>
        {t("bridge.streams.add")}
      </Button>
      {streams.length === 0 ? (
        <p className="mv-settings-muted">{t("bridge.streams.none")}</p>
      ) : (
        <ul className="mv-trading-streams">
          {streams.map((stream) => {
            const key = streamKey(stream);
            const badge = streamBadges[stream.status] ?? streamBadges.waiting_for_data;
            const result = results[key];
            return (
              <li key={key} className="mv-trading-stream">
                <div className="mv-settings-row">
                  <span>
                    {stream.symbol} · {stream.timeframe}
                  </span>
                  <span className="mv-settings-actions">
                    <Badge tone={badge.tone}>{t(badge.key)}</Badge>
                    <Button disabled={busy} onClick={() => onTest(stream)}>
                      {testing === key ? t("bridge.streams.testing") : t("bridge.streams.test")}
                    </Button>
                  </span>
                </div>
                {result && (
                  <p className={result.received ? "mv-settings-success" : "mv-settings-muted"}>{resultLine(result)}</p>
                )}
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
