import { useCallback, useState } from "react";
import { useTranslation } from "react-i18next";
import { errorMessage } from "../../client/errors";
import { Button } from "../../components/Button";
import { bumpDomains } from "../../refresh/domainStore";
import { useDomainQuery } from "../../refresh/useDomainQuery";
import { shownHandle } from "./handle";
import { networkingApi } from "./networkingApi";
import type { AccountConnection, SocialPlatform } from "./networkingTypes";

export type Connections = Record<SocialPlatform, AccountConnection | null>;
const platforms: SocialPlatform[] = ["instagram", "tiktok"];
const platformNames: Record<SocialPlatform, string> = { instagram: "Instagram", tiktok: "TikTok" };

type Shown = "connected" | "needsReconnect" | "disconnected" | "error";
const dotColours: Record<Shown, string> = {
  connected: "#7CF5C4",
  needsReconnect: "#F2B84B",
  disconnected: "#6B6B7B",
  error: "#6B6B7B",
};

function shownStatus(connection: AccountConnection | null): Shown {
  switch (connection?.status) {
    case "connected":
      return "connected";
    case "token_expired":
    case "reconnect_required":
    case "needs_reconnect":
      return "needsReconnect";
    case "permission_error":
    case "error":
      return "error";
    default:
      return "disconnected";
  }
}

// A date and time to the second without a zone is the database's UTC.
export function connectedOn(text: string): string {
  const utc = /^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/.test(text) ? `${text.replace(" ", "T")}Z` : text;
  const date = new Date(utc);
  return Number.isNaN(date.getTime()) ? text : date.toLocaleDateString("de-DE", { timeZone: "UTC" });
}

async function loadConnections(): Promise<Connections> {
  const [instagram, tiktok] = await Promise.all(
    platforms.map((platform) => networkingApi.connection(platform).catch(() => null)),
  );
  return { instagram, tiktok };
}

const noConnections: Connections = { instagram: null, tiktok: null };

export function useConnections() {
  const query = useDomainQuery("settings", loadConnections);
  const { reload: readAgain } = query;
  const reload = useCallback(async () => void (await readAgain()), [readAgain]);
  return { connections: query.data ?? noConnections, reload };
}

interface Props {
  connections: Connections;
  onChanged: () => Promise<void>;
}

// Instagram and TikTok as connected through the social settings: who, since when, which rights.
export function AccountsPanel({ connections, onChanged }: Props) {
  const { t } = useTranslation("networking");
  const [busy, setBusy] = useState<SocialPlatform | null>(null);
  const [errors, setErrors] = useState<Partial<Record<SocialPlatform, string>>>({});

  const run = async (platform: SocialPlatform, work: () => Promise<unknown>) => {
    setBusy(platform);
    setErrors((all) => ({ ...all, [platform]: undefined }));
    try {
      await work();
    } catch (failure) {
      setErrors((all) => ({ ...all, [platform]: errorMessage(failure) }));
    } finally {
      setBusy(null);
    }
    await onChanged();
    bumpDomains("networking");
  };

  return (
    <section className="mv-accounts" aria-label={t("accounts.title")}>
      <h3 className="mv-section-title">{t("accounts.title")}</h3>
      {platforms.map((platform) => {
        const connection = connections[platform];
        const shown = shownStatus(connection);
        const rights = connection?.scope.split(/[\s,]+/).filter((right) => right !== "") ?? [];
        const problem = errors[platform] ?? connection?.lastError ?? null;
        return (
          <div key={platform} className="mv-accounts__platform">
            <div className="mv-accounts__head">
              <span className="mv-accounts__dot" style={{ background: dotColours[shown] }} aria-hidden="true" />
              <strong>{platformNames[platform]}</strong>
              <span className="mv-accounts__status">{t(`accounts.status.${shown}`)}</span>
            </div>
            {connection ? (
              <dl className="mv-accounts__facts">
                <dt>{t("accounts.name")}</dt>
                <dd>{connection.accountName ?? "—"}</dd>
                <dt>{t("accounts.handle")}</dt>
                <dd>{shownHandle(connection.accountId)}</dd>
                <dt>{t("accounts.connectedAt")}</dt>
                <dd>{connectedOn(connection.connectedAt)}</dd>
                {rights.length > 0 && (
                  <>
                    <dt>{t("accounts.scope")}</dt>
                    <dd className="mv-accounts__rights">
                      {rights.map((right) => (
                        <span key={right} className="mv-networking__chip">
                          {right}
                        </span>
                      ))}
                    </dd>
                  </>
                )}
              </dl>
            ) : (
              <p className="mv-accounts__none">{t("accounts.none")}</p>
            )}
            {problem && <p className="mv-tone--error">{problem}</p>}
            <div className="mv-accounts__actions">
              <Button disabled={busy !== null} onClick={() => void run(platform, () => networkingApi.connect(platform))}>
                {busy === platform ? t("accounts.connecting") : shown === "connected" ? t("accounts.reconnect") : t("accounts.connect")}
              </Button>
              {connection && (
                <Button variant="ghost" disabled={busy !== null} onClick={() => void run(platform, () => networkingApi.disconnect(platform))}>
                  {t("accounts.disconnect")}
                </Button>
              )}
            </div>
          </div>
        );
      })}
      <p className="mv-accounts__footnote">{t("accounts.footnote")}</p>
    </section>
  );
}
