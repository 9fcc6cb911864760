import type { CalendarEvent } from "./calendarTypes";

const dayMs = 86_400_000;

// One line of the list: an event on one of its days, from the line's own start.
export interface ListedDay {
  event: CalendarEvent;
  startsAt: string;
  key: string;
}

const stored = (instant: number) => new Date(instant).toISOString().replace(/\.\d+Z$/, "Z");

// An all-day event of several days stands on each of them (its end is the exclusive day after
// its last), up to the last instant listed, as the back end lists events up to it. The lines come
// in the order of their starts; lines that start alike keep the order of their events.
export function listedDays(events: CalendarEvent[], to: string): ListedDay[] {
  const last = Date.parse(to);
  const lines: ListedDay[] = [];
  for (const event of events) {
    lines.push({ event, startsAt: event.startsAt, key: String(event.id) });
    if (event.allDay === 0 || !event.endsAt) continue;
    const end = Date.parse(event.endsAt);
    for (let day = Date.parse(event.startsAt) + dayMs; day < end && day <= last; day += dayMs) {
      const startsAt = stored(day);
      lines.push({ event, startsAt, key: `${event.id}@${startsAt}` });
    }
  }
  return lines.sort((a, b) => (a.startsAt < b.startsAt ? -1 : a.startsAt > b.startsAt ? 1 : 0));
}
