import { useTranslation } from "react-i18next";
import { classNames } from "../../components/classNames";
import { groupByRegion, regions } from "./calendarRegions";
import type { EconomicEvent } from "./tradingTypes";

const impactColours = { high: "#FF6577", medium: "#F2B84B", low: "#8A4CFF" } as const;

const clock = (date: Date) => `${String(date.getHours()).padStart(2, "0")}:${String(date.getMinutes()).padStart(2, "0")}`;

interface Props {
  events: EconomicEvent[];
  failed: boolean;
  providerId: string | null;
  now: Date;
}

// The next 36 hours of the economic calendar by trading region; past events dimmed.
export function EconomicCalendar({ events, failed, providerId, now }: Props) {
  const { t } = useTranslation("trading");
  const { byRegion, unassigned } = groupByRegion(events);
  const countries = [...new Set(unassigned.map((event) => event.country))].join(", ");
  return (
    <div className="mv-trading-calendar">
      <div className="mv-trading-regions">
        {regions.map((region) => {
          const list = byRegion[region];
          const high = list.filter((event) => event.impact === "high").length;
          return (
            <section key={region} className="mv-trading-region" aria-label={t(`calendar.regions.${region}`)}>
              <header className="mv-trading-region__head">
                <strong>{t(`calendar.regions.${region}`)}</strong>
                <span>
                  {t("calendar.count", { count: list.length })}
                  {high > 0 && ` · ${t("calendar.high", { count: high })}`}
                </span>
              </header>
              {list.length === 0 ? (
                <p className="mv-trading-muted">{t("calendar.empty")}</p>
              ) : (
                <ul className="mv-trading-events">
                  {list.map((event) => {
                    const at = new Date(event.occurredAt);
                    return (
                      <li key={event.id} className={classNames("mv-trading-event", at < now && "mv-trading-event--past")}>
                        <span
                          className="mv-trading-event__dot"
                          style={{ background: impactColours[event.impact] ?? impactColours.low }}
                          title={t("calendar.impact", { value: t(`calendar.impacts.${event.impact}`) })}
                        />
                        <span className="mv-trading-event__time">{clock(at)}</span>
                        <span className="mv-trading-event__headline">{event.headline}</span>
                        <span className="mv-trading-event__country">{event.country}</span>
                      </li>
                    );
                  })}
                </ul>
              )}
            </section>
          );
        })}
      </div>
      {failed && <p className="mv-trading-muted">{providerId === null ? t("calendar.notConnected") : t("calendar.failed")}</p>}
      {providerId !== null && <p className="mv-trading-muted">{t("calendar.source", { source: providerId })}</p>}
      {unassigned.length > 0 && <p className="mv-trading-muted">{t("calendar.unassigned", { count: unassigned.length, countries })}</p>}
    </div>
  );
}
