import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { activeLanguage, formatLocale } from "../../texts/language";
import type { CalendarEvent } from "./calendarTypes";

function dayText(instant: Date, locale: string, allDay: boolean): string {
  // An all-day date is stored as midnight UTC and means that day wherever the reader is.
  return instant.toLocaleDateString(locale, { weekday: "short", day: "2-digit", month: "2-digit", timeZone: allDay ? "UTC" : undefined });
}

const clock = (instant: Date, locale: string) => instant.toLocaleTimeString(locale, { hour: "2-digit", minute: "2-digit" });

// One appointment on one of its days (`startsAt`, the event's own start unless a later day of an
// all-day event): title, place and when; own appointments can be deleted.
export function EventLine({ event, startsAt, onDelete }: { event: CalendarEvent; startsAt: string; onDelete?: () => void }) {
  const { t } = useTranslation("calendar");
  const locale = formatLocale(activeLanguage());
  const start = new Date(startsAt);
  const allDay = event.allDay !== 0;
  const when = allDay
    ? `${dayText(start, locale, true)} · ${t("upcoming.allDay")}`
    : `${dayText(start, locale, false)} · ${clock(start, locale)}${event.endsAt ? `–${clock(new Date(event.endsAt), locale)}` : ""}`;
  return (
    <li className="mv-calendar__event">
      <div>
        <p className="mv-calendar__event-title">{event.summary || t("upcoming.untitled")}</p>
        {event.location && <p className="mv-calendar__muted">{event.location}</p>}
        <p className="mv-calendar__muted">{when}</p>
      </div>
      {onDelete && (
        <Button variant="ghost" onClick={onDelete}>
          {t("upcoming.delete")}
        </Button>
      )}
    </li>
  );
}
