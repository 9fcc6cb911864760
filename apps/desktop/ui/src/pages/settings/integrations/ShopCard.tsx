import { useState } from "react";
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
import { SaveAndConnect, SecretField } from "./CredentialFields";
import { useConnectionCard } from "./useConnectionCard";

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

type Busy = "saving" | "connecting" | "disconnecting";

const commerceDomains = ["settings", "commerce"] as const;

// The user's own shop, connected through the user's own shop app: its domain, client id and
// secret, the browser sign-in the back end runs, and the connected shop. In cloud mode a new
// connection is copied to the cloud account and a disconnect removes that copy too.
export function ShopCard() {
  const { t } = useTranslation("settingsIntegrations");
  const session = useCloudSession();
  const cloud = isCloudActive(session);
  const [domain, setDomain] = useState("");
  const [clientId, setClientId] = useState("");
  const [secret, setSecret] = useState("");
  const { loaded, busy, error, run } = useConnectionCard<Loaded, Busy>(() => loadCard(cloud), cloud, commerceDomains, (first) => {
    setDomain((typed) => typed || first.settings.shopDomain);
    setClientId((typed) => typed || first.settings.clientId);
  });
  const text = (key: string, options?: Record<string, unknown>) => t(`shop.${key}`, options);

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
      bumpDomains(commerceDomains);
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
          <SecretField label={text("secretLabel")} placeholder="API secret key" stored={settings?.hasClientSecret === true} unreadable={settings?.keyringError} value={secret} onChange={setSecret} />
          <SaveAndConnect
            busy={busy}
            canConnect={canConnect}
            onSave={() => void save()}
            onConnect={() => void connect()}
            texts={{ save: text("save"), saving: text("saving"), connect: text("connect"), connecting: text("connecting"), needsSettings: text("needsSettings") }}
          />
        </div>
      )}
      {error && <Badge tone="error">{error}</Badge>}
    </Card>
  );
}
