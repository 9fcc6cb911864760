import type { TFunction } from "i18next";
import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { formatGermanTime } from "../../texts/formatTime";
import type { ShopConnection } from "./commerceTypes";

// How long ago the shop was last read: a time without "T" is taken as UTC with its first
// blank as the "T"; an unreadable time says nothing.
export function freshnessText(time: string | null, now: number, t: TFunction): string | null {
  if (!time) return null;
  const iso = time.includes("T") ? time : time.replace(" ", "T");
  const zoned = /([zZ]|[+-]\d\d:?\d\d)$/.test(iso) ? iso : `${iso}Z`;
  const then = Date.parse(zoned);
  if (!Number.isFinite(then)) return null;
  const minutes = Math.floor((now - then) / 60_000);
  if (minutes < 1) return t("connection.justNow");
  if (minutes < 60) return t("connection.minutes", { count: minutes });
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return t("connection.hours", { count: hours });
  return t("connection.days", { count: Math.floor(hours / 24) });
}

interface Props {
  connection: ShopConnection | null;
  onSettings: () => void;
}

// Which shop the figures come from, or how to connect one.
export function ConnectionCard({ connection, onSettings }: Props) {
  const { t } = useTranslation("commerce");
  if (!connection) {
    return (
      <div className="mv-commerce-connection">
        <p className="mv-commerce-connection__name">{t("connection.none")}</p>
        <p className="mv-module-section__hint">{t("connection.noneBody")}</p>
        <Button onClick={onSettings}>{t("connection.toSettings")}</Button>
      </div>
    );
  }
  const fresh = freshnessText(connection.lastSyncedAt, Date.now(), t);
  return (
    <div className="mv-commerce-connection">
      <p className="mv-commerce-connection__name">{connection.shopName || connection.shopDomain}</p>
      <p className="mv-module-section__hint">
        {t("connection.since", { domain: connection.shopDomain, date: formatGermanTime(connection.connectedAt, false, connection.connectedAt) })}
        {fresh && t("connection.freshness", { freshness: fresh })}
      </p>
    </div>
  );
}
