import { useState } from "react";
import { useTranslation } from "react-i18next";
import { useCalendarProviders, type CalendarProvider } from "../../../client/api";
import { errorMessage } from "../../../client/errors";
import { Badge } from "../../../components/Badge";
import { Button } from "../../../components/Button";
import { CalendarReadingNotes } from "../../../components/calendarNotes/CalendarReadingNotes";
import { Card } from "../../../components/Card";
import { Input } from "../../../components/Input";
import { Toggle } from "../../../components/Toggle";
import { bumpDomains } from "../../../refresh/domainStore";
import { useDomainQuery } from "../../../refresh/useDomainQuery";
import { activeLanguage, formatLocale } from "../../../texts/language";
import { decimalText } from "../../../texts/percent";
import { SettingError } from "../SettingError";
import { calendarSubscriptionsApi, type CalendarSubscription } from "./calendarSubscriptionsApi";
import { shortAddress } from "./shortAddress";

const bump = () => bumpDomains(["settings", "calendar"]);

type Busy = "connect" | "sync" | "remove" | null;

// The counts of a refresh as the interface language writes numbers ("1.234").
const counts = ({ added, updated, removed }: { added: number; updated: number; removed: number }) => ({
  added: decimalText(added, 0),
  updated: decimalText(updated, 0),
  removed: decimalText(removed, 0),
});

// The stored time is UTC written by the database ("2024-05-01 07:30:12").
function syncedText(stored: string, locale: string): string {
  const instant = new Date(`${stored.replace(" ", "T")}Z`);
  return Number.isNaN(instant.getTime()) ? stored : instant.toLocaleString(locale, { dateStyle: "short", timeStyle: "short" });
}

function ProviderHints({ providers }: { providers: CalendarProvider[] }) {
  const { t } = useTranslation("settingsCalendar");
  return (
    <div className="mv-settings-panel">
      <h4 className="mv-settings-card__title">{t("hints")}</h4>
      {providers.map((provider) => (
        <div key={provider.id} className="mv-settings-field">
          <span className="mv-settings-actions">
            <strong>{provider.name}</strong>
            <Badge tone={provider.available ? "success" : "warning"}>{provider.available ? t("available") : t("unavailable")}</Badge>
          </span>
          {/* The limitation is a code for programs; the note says it in words. */}
          <small>{provider.note}</small>
        </div>
      ))}
    </div>
  );
}

// "Kalender verbinden": calendars connected by their private iCal address, synced, paused or
// disconnected here; the back end fetches them on its own timer as well.
export function CalendarSubscriptionsCard() {
  const { t } = useTranslation("settingsCalendar");
  const locale = formatLocale(activeLanguage());
  const providers = useCalendarProviders().data ?? [];
  const [name, setName] = useState("");
  const [address, setAddress] = useState("");
  const [busy, setBusy] = useState<Busy>(null);
  const [notice, setNotice] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);

  const listed = useDomainQuery("calendar", calendarSubscriptionsApi.list);
  const subscriptions = listed.data;
  const load = listed.reload;

  const run = async (kind: Busy, work: () => Promise<string | null>) => {
    setBusy(kind);
    setError(null);
    setNotice(null);
    try {
      setNotice(await work());
    } catch (failure) {
      setError(errorMessage(failure));
    } finally {
      setBusy(null);
      void load();
    }
  };

  const connect = () => {
    if (!address.trim() || busy) return;
    void run("connect", async () => {
      const added = await calendarSubscriptionsApi.add(name, address);
      setName("");
      setAddress("");
      bump();
      return t("connected", { name: added.name });
    });
  };

  const sync = (subscription: CalendarSubscription) =>
    void run("sync", async () => {
      const result = await calendarSubscriptionsApi.sync(subscription.id);
      return result.unchanged ? t("unchanged", { name: subscription.name }) : t("synced", { name: subscription.name, ...counts(result) });
    });

  const remove = (subscription: CalendarSubscription) =>
    void run("remove", async () => {
      await calendarSubscriptionsApi.remove(subscription.id);
      bump();
      return null;
    });

  const setEnabled = (subscription: CalendarSubscription, enabled: boolean) => {
    calendarSubscriptionsApi.setEnabled(subscription.id, enabled).then(bump, () => undefined).finally(() => void load());
  };

  return (
    <Card className="mv-settings-card">
      <div className="mv-settings-panel">
        <h4 className="mv-settings-card__title">{t("connectTitle")}</h4>
        <p className="mv-settings-card__description">{t("connectBody")}</p>
        <div className="mv-settings-inline">
          <label className="mv-settings-field">
            {t("nameLabel")}
            <Input value={name} placeholder={t("namePlaceholder")} onChange={(e) => setName(e.target.value)} />
          </label>
          <label className="mv-settings-field">
            {t("addressLabel")}
            <Input
              value={address}
              placeholder={t("addressPlaceholder")}
              onChange={(e) => setAddress(e.target.value)}
              onKeyDown={(e) => {
                if (e.key === "Enter") connect();
              }}
            />
          </label>
          <Button variant="primary" disabled={busy !== null || !address.trim()} onClick={connect}>
            {busy === "connect" ? t("connecting") : t("connect")}
          </Button>
        </div>
        {notice && <p className="mv-settings-success">{notice}</p>}
        <SettingError error={error ?? listed.error} />
      </div>
      <ProviderHints providers={providers} />
      <div className="mv-settings-panel">
        {subscriptions !== null && subscriptions.length === 0 && (
          <div>
            <p className="mv-settings-card__title">{t("noneTitle")}</p>
            <p className="mv-settings-muted">{t("noneBody")}</p>
          </div>
        )}
        {subscriptions?.map((subscription) => (
          <div key={subscription.id} className="mv-settings-field">
            <span className="mv-settings-actions">
              <strong>{subscription.name}</strong>
              <Badge>{subscription.provider}</Badge>
              {subscription.lastError && <Badge tone="error">{t("errorBadge")}</Badge>}
            </span>
            <code>{shortAddress(subscription.url)}</code>
            <small>
              {subscription.lastSyncedAt
                ? t("lastSynced", {
                    when: syncedText(subscription.lastSyncedAt, locale),
                    ...counts({ added: subscription.lastAdded, updated: subscription.lastUpdated, removed: subscription.lastRemoved }),
                  })
                : t("neverSynced")}
            </small>
            <CalendarReadingNotes
              notes={{
                readAsUtc: subscription.lastReadAsUtc,
                unknownZones: subscription.lastUnknownZones,
                skippedSeries: subscription.lastSkippedSeries,
                skippedTitles: subscription.lastSkippedTitles,
              }}
            />
            {subscription.lastError && <p className="mv-settings-error">{subscription.lastError}</p>}
            <div className="mv-settings-actions">
              <Toggle checked={subscription.enabled} onChange={(enabled) => setEnabled(subscription, enabled)} label={t("auto")} />
              <Button disabled={busy !== null} onClick={() => sync(subscription)}>
                {t("syncNow")}
              </Button>
              <Button variant="danger" disabled={busy !== null} onClick={() => remove(subscription)}>
                {t("disconnect")}
              </Button>
            </div>
          </div>
        ))}
      </div>
      <p className="mv-settings-muted">{t("footer")}</p>
    </Card>
  );
}
