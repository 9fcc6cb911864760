import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { isCloudActive } from "../../../client/types";
import { useCloudSession } from "../../../client/useCloudSession";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { Input } from "../../../components/Input";
import { bumpDomains } from "../../../refresh/domainStore";
import { shopApi, type ShopConnection, type ShopSettings } from "./shopApi";

interface Loaded {
  settings: ShopSettings;
  connection: ShopConnection | null;
  cloudConnected: boolean;
}

const noSettings: ShopSettings = { shopDomain: "", clientId: "", hasClientSecret: false };

async function loadCard(cloud: boolean): Promise<Loaded> {
  const [settings, connection, cloudConnection] = await Promise.all([
    shopApi.getSettings().catch(() => noSettings),
    shopApi.getConnection().catch(() => null),
    cloud ? shopApi.getCloudConnection().catch(() => null) : Promise.resolve(null),
  ]);
  return { settings, connection, cloudConnected: cloudConnection !== null };
}

type Busy = "saving" | "connecting" | "disconnecting" | null;

// The user's own shop, connected through the user's own shop app: its domain, client id and
// secret, the browser sign-in the back end runs, and the connected shop. In cloud mode a new
// connection is copied to the cloud account and a disconnect removes that copy too.
export function ShopCard() {
  const { t } = useTranslation("settingsIntegrations");
  const session = useCloudSession();
  const cloud = isCloudActive(session);
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  const [domain, setDomain] = useState("");
  const [clientId, setClientId] = useState("");
  const [secret, setSecret] = useState("");
  const [busy, setBusy] = useState<Busy>(null);
  const [error, setError] = useState<string | null>(null);
  const text = (key: string, options?: Record<string, unknown>) => t(`shop.${key}`, options);

  const reload = async () => setLoaded(await loadCard(cloud));
  useEffect(() => {
    let live = true;
    loadCard(cloud).then((next) => {
      if (!live) return;
      setLoaded(next);
      setDomain(next.settings.shopDomain);
      setClientId(next.settings.clientId);
    });
    return () => {
      live = false;
    };
  }, [cloud]);

  const run = async (kind: Exclude<Busy, null>, work: () => Promise<void>) => {
    setBusy(kind);
    setError(null);
    try {
      await work();
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setBusy(null);
    }
    await reload();
    bumpDomains(["settings", "commerce"]);
  };
  const save = () =>
    run("saving", async () => {
      const kept = secret.trim();
      await shopApi.saveCredentials(domain.trim(), clientId.trim(), kept === "" ? null : kept);
      const next = await shopApi.getSettings();
      setDomain(next.shopDomain);
      setClientId(next.clientId);
      setSecret("");
    });
  const connect = () =>
    run("connecting", async () => {
      const info = await shopApi.connect();
      bumpDomains(["settings", "commerce"]);
      if (!cloud) return;
      const connection = await shopApi.getConnection();
      if (connection) await shopApi.syncToCloud(connection, info.shopName || null);
    });
  const disconnect = () =>
    run("disconnecting", async () => {
      await shopApi.disconnect();
      if (!cloud) return;
      try {
        await shopApi.disconnectCloud();
      } catch (failure) {
        throw new Error(text("cloudDisconnectFailed", { error: errorMessage(failure) }));
      }
    });

  const connection = loaded?.connection ?? null;
  const settings = loaded?.settings;
  const connected = cloud ? loaded?.cloudConnected === true : connection !== null;
  const canConnect = domain.trim() !== "" && clientId.trim() !== "" && settings?.hasClientSecret === true;
  const working = busy !== null;
  return (
    <Card className="mv-settings-card">
      <div className="mv-settings-card__head">
        <h4 className="mv-settings-card__title">{text("title")}</h4>
        {connected && <Badge tone="success">{text("connected")}</Badge>}
      </div>
      <p className="mv-settings-card__description">
        {text("descriptionStart")} <strong>{text("dashboard")}</strong>
        {text("descriptionEnd")}
      </p>
      {cloud && <Badge tone="accent">{text("cloudMode")}</Badge>}
      {connected && connection ? (
        <div className="mv-settings-panel">
          <p className="mv-social-account__name">{connection.shopName ?? connection.shopDomain}</p>
          <p className="mv-settings-muted">{text("connectedTo", { domain: connection.shopDomain, scope: connection.scope })}</p>
          <div className="mv-settings-actions">
            <Button variant="ghost" disabled={working} onClick={() => void disconnect()}>
              {text("disconnect")}
            </Button>
          </div>
        </div>
      ) : (
        <div className="mv-settings-panel">
          <label className="mv-settings-field">
            <span>{text("domainLabel")}</span>
            <Input placeholder={text("domainPlaceholder")} value={domain} onChange={(event) => setDomain(event.target.value)} />
          </label>
          <label className="mv-settings-field">
            <span>{text("clientIdLabel")}</span>
            <Input placeholder="API key" value={clientId} onChange={(event) => setClientId(event.target.value)} />
          </label>
          <label className="mv-settings-field">
            <span>
              {text("secretLabel")}
              {settings?.hasClientSecret && ` ${t("keptIfBlank")}`}
            </span>
            <Input
              type="password"
              autoComplete="off"
              placeholder="API secret key"
              value={secret}
              onChange={(event) => setSecret(event.target.value)}
            />
          </label>
          <div className="mv-settings-actions">
            <Button disabled={working} onClick={() => void save()}>
              {busy === "saving" ? text("saving") : text("save")}
            </Button>
            <Button variant="primary" disabled={working || !canConnect} onClick={() => void connect()}>
              {busy === "connecting" ? text("connecting") : text("connect")}
            </Button>
          </div>
          {!canConnect && <p className="mv-settings-muted">{text("needsSettings")}</p>}
        </div>
      )}
      {error && <Badge tone="error">{error}</Badge>}
    </Card>
  );
}
