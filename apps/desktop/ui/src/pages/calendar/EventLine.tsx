import { useTranslation } from "react-i18next";
import { Button } from "../../components/Button";
import { activeLanguage, formatLocale } from "../../texts/language";
import type { CalendarEvent } from "./calendarTypes";
import type { DayPart } from "./eventDays";

function dayText(instant: Date, locale: string, allDay: boolean): string {
  // An all-day date is stored as midnight UTC and means that day wherever the reader is.
  return instant.toLocaleDateString(locale, { weekday: "short", day: "2-digit", month: "2-digit", timeZone: allDay ? "UTC" : undefined });
}

const clock = (instant: Date, locale: string) => instant.toLocaleTimeString(locale, { hour: "2-digit", minute: "2-digit" });

// When a timed appointment runs on the line's day: its hours, from its start, on through the day
// or up to its end.
function hours(event: CalendarEvent, part: DayPart, locale: string, t: (key: string, options?: Record<string, string>) => string): string {
  const start = clock(new Date(event.startsAt), locale);
  const end = event.endsAt ? clock(new Date(event.endsAt), locale) : null;
  if (part === "first") return t("upcoming.from", { time: start });
  if (part === "middle") return t("upcoming.allDay");
  if (part === "last") return t("upcoming.until", { time: end ?? "" });
  return end ? `${start}–${end}` : start;
}

// One appointment on one of its days (`startsAt`, the event's own start unless a later day of an
// event of several days): title, place and when; own appointments can be deleted.
export function EventLine({ event, startsAt, part, onDelete }: { event: CalendarEvent; startsAt: string; part: DayPart; onDelete?: () => void }) {
  const { t } = useTranslation("calendar");
  const locale = formatLocale(activeLanguage());
  const start = new Date(startsAt);
  const allDay = event.allDay !== 0;
  const when = `${dayText(start, locale, allDay)} · ${allDay ? t("upcoming.allDay") : hours(event, part, locale, t)}`;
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
