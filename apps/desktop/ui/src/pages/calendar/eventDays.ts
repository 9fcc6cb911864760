import type { CalendarEvent } from "./calendarTypes";

const dayMs = 86_400_000;

// Which part of its event a line shows: all of it, or its first, a middle or its last day.
export type DayPart = "whole" | "first" | "middle" | "last";

// One line of the list: an event on one of its days, from the line's own start.
export interface ListedDay {
  event: CalendarEvent;
  startsAt: string;
  part: DayPart;
  key: string;
}

const stored = (instant: number) => new Date(instant).toISOString().replace(/\.\d+Z$/, "Z");

// The starts of an event's days: an all-day one's dates (midnight UTC, the date wherever the
// reader is), a timed one's local days, each from local midnight; both up to its exclusive end.
function dayStarts(event: CalendarEvent): number[] {
  const start = Date.parse(event.startsAt);
  const end = event.endsAt ? Date.parse(event.endsAt) : Number.NaN;
  const starts = [start];
  if (!(end > start)) return starts;
  if (event.allDay !== 0) {
    for (let day = start + dayMs; day < end; day += dayMs) starts.push(day);
    return starts;
  }
  const local = new Date(start);
  for (let day = new Date(local.getFullYear(), local.getMonth(), local.getDate() + 1); day.getTime() < end; day.setDate(day.getDate() + 1)) {
    starts.push(day.getTime());
  }
  return starts;
}

function partOf(index: number, count: number): DayPart {
  if (count === 1) return "whole";
  return index === 0 ? "first" : index === count - 1 ? "last" : "middle";
}

// An event of several days, timed or all-day, stands on each of its days inside the listed period
// (from `from` up to the last instant listed, `to`, as the back end lists events up to it): one
// that began before the period shows from its first day in it. The lines come in the order of
// their starts; lines that start alike keep the order of their events.
export function listedDays(events: CalendarEvent[], from: string, to: string): ListedDay[] {
  const first = Date.parse(from);
  const last = Date.parse(to);
  const lines: ListedDay[] = [];
  for (const event of events) {
    const starts = dayStarts(event);
    let shown = starts.flatMap((day, index) => (day >= first && day <= last ? [index] : []));
    // Listed by the back end, so it runs into the period even when no day of it starts there.
    if (shown.length === 0) shown = [0];
    for (const index of shown) {
      const startsAt = index === 0 ? event.startsAt : stored(starts[index]);
      lines.push({ event, startsAt, part: partOf(index, starts.length), key: index === 0 ? String(event.id) : `${event.id}@${startsAt}` });
    }
  }
  return lines.sort((a, b) => (a.startsAt < b.startsAt ? -1 : a.startsAt > b.startsAt ? 1 : 0));
}
