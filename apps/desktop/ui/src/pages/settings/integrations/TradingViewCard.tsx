import { useEffect, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { Badge, type BadgeTone } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { Input } from "../../../components/Input";
import { bumpDomains } from "../../../refresh/domainStore";
import { SettingError } from "../SettingError";
import { useDomainQuery } from "../../../refresh/useDomainQuery";
import { localTime } from "./localTime";
import { SetupPanel } from "./SetupPanel";
import { StreamList, streamKey } from "./StreamList";
import {
  tradingApi,
  type AlertStream,
  type BridgeStatus,
  type RelayConnection,
  type RelaySettings,
  type SetupInfo,
  type TestEventResult,
  type Timeframe,
} from "./tradingApi";

const statusTones: Record<BridgeStatus, BadgeTone> = {
  not_connected: "neutral",
  setup_required: "accent",
  waiting_for_data: "accent",
  connected: "success",
  live: "success",
  stale: "warning",
  error: "error",
};

interface Loaded {
  settings: RelaySettings | null;
  connection: RelayConnection | null;
  status: BridgeStatus;
  streams: AlertStream[];
}

async function loadBridge(): Promise<Loaded> {
  const [settings, connection, status, streams] = await Promise.all([
    tradingApi.getRelaySettings().catch(() => null),
    tradingApi.getConnection().catch(() => null),
    tradingApi.getStatus().catch((): BridgeStatus => "not_connected"),
    tradingApi.listStreams().catch((): AlertStream[] => []),
  ]);
  return { settings, connection, status: status in statusTones ? status : "not_connected", streams };
}

const notLoaded: Loaded = { settings: null, connection: null, status: "not_connected", streams: [] };

type Busy = "saving" | "connecting" | "rotating" | "disconnecting" | "adding" | "testing" | null;

// The bridge from the user's own relay to TradingView: where the relay runs and its admin key,
// connecting (which shows the webhook address and secret once), the alert streams and their test.
export function TradingViewCard() {
  const { t } = useTranslation("settingsIntegrations");
  // Read on mount and after each step; the address field follows the first answer and the one
  // after a save (with what was typed where none is stored), not a read in between.
  const bridge = useDomainQuery([], loadBridge, { retry: false });
  const loaded = bridge.data ?? notLoaded;
  const [url, setUrl] = useState("");
  const fillUrl = useRef<string | null>("");
  const [adminKey, setAdminKey] = useState("");
  const [setup, setSetup] = useState<SetupInfo | null>(null);
  const [results, setResults] = useState<Record<string, TestEventResult>>({});
  const [testing, setTesting] = useState<string | null>(null);
  const [busy, setBusy] = useState<Busy>(null);
  const [error, setError] = useState<string | null>(null);

  const answer = bridge.data;
  useEffect(() => {
    if (answer === null || fillUrl.current === null) return;
    const saved = fillUrl.current;
    fillUrl.current = null;
    // Where no address is stored, what was typed stays.
    setUrl((typed) => answer.settings?.relayBaseUrl || saved || typed);
  }, [answer]);

  // A write's failure is the card's error badge; either way the card is loaded again.
  const run = async (kind: Exclude<Busy, null>, work: () => Promise<void>, bumps: boolean) => {
    setBusy(kind);
    setError(null);
    try {
      await work();
      if (bumps) bumpDomains(["settings", "trading"]);
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setBusy(null);
    }
    await bridge.reload();
  };
  const save = () => {
    const key = adminKey.trim();
    return run(
      "saving",
      async () => {
        await tradingApi.saveRelaySettings(url.trim(), key === "" ? null : key);
        setAdminKey("");
        fillUrl.current = url.trim();
      },
      true,
    );
  };
  const connect = () => run("connecting", async () => setSetup(await tradingApi.connect()), true);
  const rotate = () => run("rotating", async () => setSetup(await tradingApi.rotateSecret()), false);
  const disconnect = () =>
    run(
      "disconnecting",
      async () => {
        await tradingApi.disconnect();
        setSetup(null);
        setResults({});
      },
      true,
    );
  const addStream = (symbol: string, timeframe: Timeframe) =>
    run("adding", async () => void (await tradingApi.addStream(symbol, timeframe)), false);
  const test = (stream: AlertStream) => {
    const key = streamKey(stream);
    setTesting(key);
    void run(
      "testing",
      async () => {
        const result = await tradingApi.verifyTestEvent(stream.symbol, stream.timeframe);
        setResults((shown) => ({ ...shown, [key]: result }));
      },
      false,
    ).finally(() => setTesting(null));
  };

  const { settings, connection, status, streams } = loaded;
  const canConnect = (settings?.relayBaseUrl ?? "") !== "" && settings?.hasAdminKey === true;
  const working = busy !== null;
  return (
    <Card className="mv-settings-card">
      <div className="mv-settings-card__head">
        <h4 className="mv-settings-card__title">{t("bridge.title")}</h4>
        <Badge tone={statusTones[status]}>{t(`bridge.status.${status}`)}</Badge>
      </div>
      <p className="mv-settings-card__description">
        {t("bridge.descriptionStart")} <code>apps/tradingview-relay</code>
        {t("bridge.descriptionEnd")}
      </p>
      {connection ? (
        <div className="mv-settings-panel">
          <p className="mv-settings-muted">
            {t("bridge.connectedTo", { url: connection.relayBaseUrl, id: connection.integrationId })}
            {connection.lastEventAt && t("bridge.lastEvent", { time: localTime(connection.lastEventAt) })}
            {connection.lastError && t("bridge.lastError", { error: connection.lastError })}
          </p>
          <div className="mv-settings-actions">
            <Button disabled={working} onClick={() => void rotate()}>
              {busy === "rotating" ? t("bridge.rotating") : t("bridge.rotate")}
            </Button>
            <Button variant="ghost" disabled={working} onClick={() => void disconnect()}>
              {busy === "disconnecting" ? t("bridge.disconnecting") : t("bridge.disconnect")}
            </Button>
          </div>
        </div>
      ) : (
        <div className="mv-settings-panel">
          <label className="mv-settings-field">
            <span>{t("bridge.url")}</span>
            <Input
              type="url"
              placeholder={t("bridge.urlPlaceholder")}
              value={url}
              onChange={(event) => setUrl(event.target.value)}
            />
          </label>
          <SettingError error={settings?.keyringError ?? null} />
          <label className="mv-settings-field">
            <span>
              {t("bridge.adminKey")}
              {settings?.hasAdminKey && ` ${t("keptIfBlank")}`}
            </span>
            <Input
              type="password"
              autoComplete="off"
              placeholder={t("bridge.adminKeyPlaceholder")}
              value={adminKey}
              onChange={(event) => setAdminKey(event.target.value)}
            />
          </label>
          <div className="mv-settings-actions">
            <Button disabled={working} onClick={() => void save()}>
              {busy === "saving" ? t("bridge.saving") : t("bridge.save")}
            </Button>
            <Button variant="primary" disabled={working || !canConnect} onClick={() => void connect()}>
              {busy === "connecting" ? t("bridge.connecting") : t("bridge.connect")}
            </Button>
          </div>
          {!canConnect && <p className="mv-settings-muted">{t("bridge.needsSettings")}</p>}
        </div>
      )}
      {error && <Badge tone="error">{error}</Badge>}
      {setup && <SetupPanel setup={setup} />}
      {connection && (
        <StreamList
          streams={streams}
          results={results}
          testing={testing}
          busy={working}
          onAdd={(symbol, timeframe) => void addStream(symbol, timeframe)}
          onTest={test}
        />
      )}
    </Card>
  );
}
