import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../../client/errors";
import { isCloudActive } from "../../../client/types";
import { useCloudSession } from "../../../client/useCloudSession";
import { Badge, type BadgeTone } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { Card } from "../../../components/Card";
import { Input } from "../../../components/Input";
import { SaveAndConnect, SecretField } from "./CredentialFields";
import { relativeSync } from "./relativeSync";
import { useConnectionCard } from "./useConnectionCard";
import {
  connectionStatuses,
  socialApi,
  type ConnectionStatus,
  type SocialAccount,
  type SocialConnection,
  type SocialPlatform,
  type SocialSettings,
} from "./socialApi";

const statusTones: Record<ConnectionStatus, BadgeTone> = {
  not_configured: "neutral",
  ready: "accent",
  connecting: "accent",
  connected: "success",
  token_expired: "warning",
  permission_error: "error",
  reconnect_required: "warning",
};

function knownStatus(status: string | undefined): ConnectionStatus {
  return (connectionStatuses as readonly string[]).includes(status ?? "") ? (status as ConnectionStatus) : "not_configured";
}

// A stored connection says its own state; before there is one, the saved app credentials decide
// whether the card is ready to connect.
function cardStatus(connecting: boolean, connection: SocialConnection | null, settings: SocialSettings | undefined): ConnectionStatus {
  if (connecting) return "connecting";
  if (connection) return knownStatus(connection.status);
  return settings?.id && settings.hasClientSecret ? "ready" : "not_configured";
}

interface Loaded {
  settings: SocialSettings;
  connection: SocialConnection | null;
}

async function loadCard(platform: SocialPlatform): Promise<Loaded> {
  const [settings, connection] = await Promise.all([
    socialApi.getSettings(platform).catch((): SocialSettings => ({ id: "", hasClientSecret: false })),
    socialApi.getConnection(platform).catch(() => null),
  ]);
  return { settings, connection };
}

type Busy = "saving" | "connecting" | "refreshing" | "disconnecting";

const networkingDomains = ["settings", "networking"] as const;

// One of the user's social accounts, connected through the user's own app at the platform: the
// app's id and secret, the browser sign-in the back end runs, and the connected account with
// its followers. In cloud mode a new connection is copied to the cloud account and a
// disconnect removes that copy too.
export function SocialCard({ platform }: { platform: SocialPlatform }) {
  const { t, i18n } = useTranslation("settingsIntegrations");
  const session = useCloudSession();
  const cloud = isCloudActive(session);
  const [id, setId] = useState("");
  const [secret, setSecret] = useState("");
  const [account, setAccount] = useState<SocialAccount | null>(null);
  const { loaded, busy, error, run } = useConnectionCard<Loaded, Busy>(() => loadCard(platform), platform, networkingDomains, (first) =>
    setId((typed) => typed || first.settings.id),
  );
  const text = (key: string, options?: Record<string, unknown>) => t(`social.${key}`, options);
  const own = (key: string) => t(`social.${platform}.${key}`);

  const save = () =>
    run("saving", async () => {
      const kept = secret.trim();
      await socialApi.saveCredentials(platform, id.trim(), kept === "" ? null : kept);
      setId(id.trim());
      setSecret("");
    });
  const connect = () =>
    run("connecting", async () => {
      const connected = await socialApi.connect(platform);
      setAccount(connected);
      if (cloud) await socialApi.syncToCloud(platform, connected);
    });
  const refresh = () => run("refreshing", async () => setAccount(await socialApi.refresh(platform)));
  const disconnect = () =>
    run("disconnecting", async () => {
      await socialApi.disconnect(platform);
      setAccount(null);
      if (!cloud) return;
      try {
        await socialApi.disconnectCloud(platform);
      } catch (failure) {
        throw new Error(text("cloudDisconnectFailed", { error: errorMessage(failure) }));
      }
    });

  const connection = loaded?.connection ?? null;
  const settings = loaded?.settings;
  const status = cardStatus(busy === "connecting", connection, settings);
  const canConnect = id.trim() !== "" && settings?.id !== "" && settings?.hasClientSecret === true;
  const working = busy !== null;
  return (
    <Card className="mv-settings-card">
      <div className="mv-settings-card__head">
        <h4 className="mv-settings-card__title">{own("title")}</h4>
        <Badge tone={statusTones[status]}>{text(`status.${status}`)}</Badge>
      </div>
      <p className="mv-settings-card__description">{own("description")}</p>
      {connection ? (
        <ConnectedAccount
          connection={connection}
          account={account}
          language={i18n.language}
          text={text}
          actions={
            <div className="mv-settings-actions">
              <Button disabled={working} onClick={() => void refresh()}>
                {busy === "refreshing" ? text("refreshing") : text("refresh")}
              </Button>
              <Button variant="ghost" disabled={working} onClick={() => void disconnect()}>
                {text("disconnect")}
              </Button>
            </div>
          }
        />
      ) : (
        <div className="mv-settings-panel">
          <label className="mv-settings-field">
            <span>{own("idLabel")}</span>
            <Input placeholder={own("idPlaceholder")} value={id} onChange={(event) => setId(event.target.value)} />
          </label>
          <SecretField
            label={own("secretLabel")}
            placeholder={own("secretPlaceholder")}
            stored={settings?.hasClientSecret === true}
            unreadable={settings?.keyringError}
            value={secret}
            onChange={setSecret}
          />
          <SaveAndConnect
            busy={busy}
            canConnect={canConnect}
            onSave={() => void save()}
            onConnect={() => void connect()}
            texts={{ save: text("save"), saving: text("saving"), connect: own("connect"), connecting: text("connecting"), needsSettings: own("needsSettings") }}
          />
        </div>
      )}
      {error && <Badge tone="error">{error}</Badge>}
    </Card>
  );
}

function ConnectedAccount({
  connection,
  account,
  language,
  text,
  actions,
}: {
  connection: SocialConnection;
  account: SocialAccount | null;
  language: string;
  text: (key: string, options?: Record<string, unknown>) => string;
  actions: ReactNode;
}) {
  const name = account?.displayName ?? connection.accountName ?? account?.username ?? connection.accountId;
  const avatar = account?.avatarUrl ?? connection.accountAvatarUrl;
  const followers = account?.followerCount ?? connection.followerCount;
  const since = connection.lastSyncedAt ? relativeSync(connection.lastSyncedAt) : null;
  return (
    <div className="mv-settings-panel mv-social-account">
      <div className="mv-social-account__who">
        {avatar ? (
          <img className="mv-social-account__avatar" src={avatar} alt="" />
        ) : (
          <span className="mv-social-account__avatar mv-social-account__initial" aria-hidden="true">
            {name.charAt(0).toUpperCase()}
          </span>
        )}
        <div>
          <p className="mv-social-account__name">{name}</p>
          {account?.username && <p className="mv-settings-muted">@{account.username}</p>}
          <p className="mv-settings-muted">
            {followers !== null &&
              followers !== undefined &&
              text("followers", { number: new Intl.NumberFormat(language === "en" ? "en-US" : "de-DE").format(followers) })}
            {since ? text("syncedAgo", { time: text(`ago.${since.key}`, { count: since.count }) }) : text("neverSynced")}
          </p>
        </div>
      </div>
      {actions}
    </div>
  );
}
